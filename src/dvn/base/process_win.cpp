// process.hpp on Windows: CreateProcessW with a quoted command line, the
// child in a job object that is ended with it, and its output read through
// overlapped pipes, so that one thread waits for the child and both
// streams at once.
#ifdef _WIN32

#include <algorithm>
#include <atomic>
#include <cstring>
#include <stdexcept>

#include "dvn/base/paths.hpp"
#include "dvn/base/process.hpp"
#include "dvn/base/process_detail.hpp"
#include "dvn/base/text.hpp"
#include "dvn/base/win32.hpp"
#include "dvn/base/windows_args.hpp"

namespace dvn::base {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;
using detail::program_name;
using std::chrono::milliseconds;

namespace {

[[noreturn]] void fail_start(const std::vector<std::string>& args, DWORD err) {
  throw ProcessError("cannot start " + program_name(args) + ": " + system_message(err));
}

// The read end of a pipe, read with overlapped calls, and what has been
// kept of what came through it.
class Stream {
 public:
  Stream() = default;
  Stream(const Stream&) = delete;
  Stream& operator=(const Stream&) = delete;
  ~Stream() { close(); }

  // Makes the pipe; returns its write end, inheritable, for the child.
  // Throws ProcessError.
  Handle open(const std::vector<std::string>& args) {
    static std::atomic<unsigned> counter{0};
    const std::wstring name = L"\\\\.\\pipe\\dvn-" + std::to_wstring(::GetCurrentProcessId()) +
                              L"-" + std::to_wstring(counter++);
    read_.reset(::CreateNamedPipeW(
        name.c_str(), PIPE_ACCESS_INBOUND | FILE_FLAG_OVERLAPPED | FILE_FLAG_FIRST_PIPE_INSTANCE,
        PIPE_TYPE_BYTE | PIPE_WAIT | PIPE_REJECT_REMOTE_CLIENTS, 1, 0, 65536, 0, nullptr));
    if (!read_.valid()) fail_start(args, ::GetLastError());
    SECURITY_ATTRIBUTES inherit{sizeof inherit, nullptr, TRUE};
    Handle write(::CreateFileW(name.c_str(), GENERIC_WRITE, 0, &inherit, OPEN_EXISTING,
                               FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!write.valid()) fail_start(args, ::GetLastError());
    event_.reset(::CreateEventW(nullptr, TRUE, FALSE, nullptr));
    if (!event_.valid()) fail_start(args, ::GetLastError());
    return write;
  }

  bool is_open() const noexcept { return read_.valid(); }

  // The event to wait for, a read started if none is under way.
  HANDLE waitable() {
    if (!pending_) start();
    return event_.get();
  }

  // Takes what a finished read brought and starts the next.
  void collect() {
    if (!pending_) return;
    DWORD n = 0;
    if (::GetOverlappedResult(read_.get(), &overlapped_, &n, FALSE) == 0) {
      if (::GetLastError() == ERROR_IO_INCOMPLETE) return;
      pending_ = false;
      close();  // the pipe is broken: every writer has gone
      return;
    }
    pending_ = false;
    detail::keep_output(text_, buffer_, n);
  }

  std::string take() { return std::move(text_); }

  // Stops a read under way, waits for it to let go of the buffer, and
  // closes the pipe.
  void close() noexcept {
    if (pending_) {
      ::CancelIoEx(read_.get(), &overlapped_);
      DWORD n = 0;
      ::GetOverlappedResult(read_.get(), &overlapped_, &n, TRUE);
      pending_ = false;
    }
    read_.reset();
  }

 private:
  void start() {
    overlapped_ = OVERLAPPED{};
    overlapped_.hEvent = event_.get();
    ::ResetEvent(event_.get());
    if (::ReadFile(read_.get(), buffer_, sizeof buffer_, nullptr, &overlapped_) == 0) {
      const DWORD err = ::GetLastError();
      if (err != ERROR_IO_PENDING) {
        close();
        return;
      }
    }
    // Done at once or under way: either way the event is set when it ends.
    pending_ = true;
  }

  Handle read_;
  Handle event_;
  OVERLAPPED overlapped_{};
  char buffer_[16384];
  bool pending_ = false;
  std::string text_;
};

// Waits at most `wait` for output on the open streams and reads it.
void pump(Stream (&streams)[2], milliseconds wait) {
  HANDLE events[2];
  Stream* owner[2];
  DWORD count = 0;
  for (Stream& s : streams) {
    if (!s.is_open()) continue;
    HANDLE e = s.waitable();
    if (!s.is_open()) continue;
    events[count] = e;
    owner[count++] = &s;
  }
  if (count == 0) {
    ::Sleep(static_cast<DWORD>(wait.count()));
    return;
  }
  const DWORD r = ::WaitForMultipleObjects(count, events, FALSE, static_cast<DWORD>(wait.count()));
  if (r >= WAIT_OBJECT_0 + count) return;
  for (DWORD i = 0; i < count; ++i) owner[i]->collect();
}

// The null device, inheritable, for the child's standard streams.
Handle null_device(const std::vector<std::string>& args, DWORD access) {
  SECURITY_ATTRIBUTES inherit{sizeof inherit, nullptr, TRUE};
  Handle h(::CreateFileW(L"NUL", access, FILE_SHARE_READ | FILE_SHARE_WRITE, &inherit,
                         OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
  if (!h.valid()) fail_start(args, ::GetLastError());
  return h;
}

// A job object that kills every process in it when it is closed.
Handle make_job(const std::vector<std::string>& args) {
  Handle job(::CreateJobObjectW(nullptr, nullptr));
  if (!job.valid()) fail_start(args, ::GetLastError());
  JOBOBJECT_EXTENDED_LIMIT_INFORMATION limits{};
  limits.BasicLimitInformation.LimitFlags = JOB_OBJECT_LIMIT_KILL_ON_JOB_CLOSE;
  if (::SetInformationJobObject(job.get(), JobObjectExtendedLimitInformation, &limits,
                                sizeof limits) == 0) {
    fail_start(args, ::GetLastError());
  }
  return job;
}

// An attribute list that lets the child inherit `handles` and nothing else
// of ours.
class InheritList {
 public:
  explicit InheritList(std::vector<HANDLE> handles) : handles_(std::move(handles)) {
    std::sort(handles_.begin(), handles_.end());
    handles_.erase(std::unique(handles_.begin(), handles_.end()), handles_.end());
    SIZE_T size = 0;
    ::InitializeProcThreadAttributeList(nullptr, 1, 0, &size);
    storage_.resize(size);
    list_ = reinterpret_cast<LPPROC_THREAD_ATTRIBUTE_LIST>(storage_.data());
    ok_ = ::InitializeProcThreadAttributeList(list_, 1, 0, &size) != 0;
    ok_ = ok_ &&
          ::UpdateProcThreadAttribute(list_, 0, PROC_THREAD_ATTRIBUTE_HANDLE_LIST, handles_.data(),
                                      handles_.size() * sizeof(HANDLE), nullptr, nullptr) != 0;
  }
  ~InheritList() {
    if (list_ != nullptr) ::DeleteProcThreadAttributeList(list_);
  }
  InheritList(const InheritList&) = delete;
  InheritList& operator=(const InheritList&) = delete;
  // nullptr when the list could not be made: then every inheritable handle
  // is inherited, as without a list.
  LPPROC_THREAD_ATTRIBUTE_LIST get() const noexcept { return ok_ ? list_ : nullptr; }

 private:
  std::vector<HANDLE> handles_;
  std::vector<char> storage_;
  LPPROC_THREAD_ATTRIBUTE_LIST list_ = nullptr;
  bool ok_ = false;
};

// Starts `program` with the command line of `args` and the three standard
// streams given; false with GetLastError() set when CreateProcessW fails.
bool create_process(const fs::path& program, const std::vector<std::string>& args, HANDLE in,
                    HANDLE out, HANDLE err, DWORD flags, PROCESS_INFORMATION& pi) {
  const InheritList inherit({in, out, err});
  STARTUPINFOEXW si{};
  si.StartupInfo.cb = sizeof si;
  si.StartupInfo.dwFlags = STARTF_USESTDHANDLES;
  si.StartupInfo.hStdInput = in;
  si.StartupInfo.hStdOutput = out;
  si.StartupInfo.hStdError = err;
  si.lpAttributeList = inherit.get();
  if (si.lpAttributeList != nullptr) flags |= EXTENDED_STARTUPINFO_PRESENT;
  std::wstring command = widen(windows_command_line(args));
  return ::CreateProcessW(program.c_str(), command.data(), nullptr, nullptr, TRUE,
                          flags | CREATE_UNICODE_ENVIRONMENT, nullptr, nullptr, &si.StartupInfo,
                          &pi) != 0;
}

// Ends every process of the job (or the child alone, when it could not be
// put in the job) and waits for the child.
void end_group(HANDLE job, bool in_job, HANDLE process) {
  if (in_job) {
    ::TerminateJobObject(job, 1);
  } else {
    ::TerminateProcess(process, 1);
  }
  ::WaitForSingleObject(process, INFINITE);
}

bool has_separator(std::string_view name) {
  return name.find_first_of("/\\:") != std::string_view::npos;
}

}  // namespace

ProcessResult run_process(const std::vector<std::string>& args, milliseconds timeout) {
  if (args.empty()) throw std::invalid_argument("run_process: no program given");
  Stream streams[2];
  Handle out_write = streams[0].open(args);
  Handle err_write = streams[1].open(args);
  const Handle in = null_device(args, GENERIC_READ);
  const Handle job = make_job(args);

  PROCESS_INFORMATION pi{};
  if (!create_process(utf8_path(args[0]), args, in.get(), out_write.get(), err_write.get(),
                      CREATE_SUSPENDED | CREATE_NO_WINDOW, pi)) {
    fail_start(args, ::GetLastError());
  }
  const Handle process(pi.hProcess);
  const Handle thread(pi.hThread);
  // The child's helpers start in the job too, so that they end with it.
  const bool in_job = ::AssignProcessToJobObject(job.get(), process.get()) != 0;
  ::ResumeThread(thread.get());
  out_write.reset();
  err_write.reset();

  ProcessResult result;
  try {
    const auto deadline = Clock::now() + timeout;
    while (::WaitForSingleObject(process.get(), 0) == WAIT_TIMEOUT) {
      const auto now = Clock::now();
      if (now >= deadline) {
        end_group(job.get(), in_job, process.get());
        throw ProcessTimeout(detail::timeout_message(args, timeout));
      }
      const auto left = std::chrono::ceil<milliseconds>(deadline - now);
      pump(streams, std::min(left, detail::POLL_STEP));
    }
  } catch (const ProcessTimeout&) {
    throw;
  } catch (...) {
    end_group(job.get(), in_job, process.get());
    throw;
  }
  DWORD code = 0;
  ::GetExitCodeProcess(process.get(), &code);
  result.status = static_cast<int>(code);
  // Helpers that the child left running in its job would hold the pipes
  // open and outlive the call.
  end_group(job.get(), in_job, process.get());
  const auto drain_until = Clock::now() + detail::FINAL_DRAIN;
  while ((streams[0].is_open() || streams[1].is_open()) && Clock::now() < drain_until) {
    pump(streams, milliseconds(20));
  }
  result.out = streams[0].take();
  result.err = streams[1].take();
  return result;
}

void end_running_processes() noexcept {
  // The job objects end their processes when this program's handles close.
}

void spawn_detached(const std::vector<std::string>& args) {
  if (args.empty()) throw std::invalid_argument("spawn_detached: no program given");
  fs::path program;
  if (!has_separator(args[0])) {
    const auto found = find_program(args[0], search_path());
    if (!found) throw ProcessError("cannot start '" + args[0] + "': not found on PATH");
    program = *found;
  } else {
    program = utf8_path(args[0]);
    if (!program.is_absolute()) {
      throw std::invalid_argument("spawn_detached: '" + args[0] +
                                  "' is neither absolute nor a name");
    }
  }
  std::vector<std::string> argv = args;
  argv[0] = path_utf8(program);
  const Handle in = null_device(args, GENERIC_READ);
  const Handle out = null_device(args, GENERIC_WRITE);
  constexpr DWORD DETACHED = DETACHED_PROCESS | CREATE_NEW_PROCESS_GROUP;
  PROCESS_INFORMATION pi{};
  // Outside our job, where the job allows it, so that closing it spares
  // the program.
  if (!create_process(program, argv, in.get(), out.get(), out.get(),
                      DETACHED | CREATE_BREAKAWAY_FROM_JOB, pi) &&
      !create_process(program, argv, in.get(), out.get(), out.get(), DETACHED, pi)) {
    fail_start(args, ::GetLastError());
  }
  ::CloseHandle(pi.hThread);
  ::CloseHandle(pi.hProcess);
}

std::optional<fs::path> find_program(std::string_view name, std::string_view search_path) {
  if (name.empty() || has_separator(name)) return std::nullopt;
  std::string extensions = environment_text(L"PATHEXT");
  if (extensions.empty()) extensions = ".COM;.EXE;.BAT;.CMD";
  std::vector<std::string> candidates;
  const std::string lower_name = lower(name);
  for (const std::string_view ext : split(extensions, ";")) {
    if (ext.empty()) continue;
    if (lower_name.ends_with(lower(ext))) {
      candidates = {std::string(name)};
      break;
    }
    candidates.push_back(std::string(name) + std::string(ext));
  }
  for (const std::string_view entry : split(search_path, ";")) {
    // A folder in the list may be quoted, as when it holds a ';'.
    std::string_view dir = entry;
    if (dir.size() >= 2 && dir.front() == '"' && dir.back() == '"')
      dir = dir.substr(1, dir.size() - 2);
    const fs::path folder = utf8_path(dir);
    if (dir.empty() || !folder.is_absolute()) continue;
    for (const std::string& candidate : candidates) {
      const fs::path p = (folder / utf8_path(candidate)).lexically_normal();
      std::error_code ec;
      if (fs::is_regular_file(p, ec)) return p;
    }
  }
  return std::nullopt;
}

std::string search_path() { return environment_text(L"PATH"); }

}  // namespace dvn::base

#endif  // _WIN32
