/*
 * Runs a console program on Windows without showing a window, gives it empty input, collects both
 * output streams and ends it at a time limit. The arguments become one quoted command line; pipes,
 * a handle list and a job are prepared first, and the child starts suspended so that it can join
 * the job before it runs. Two threads then empty the pipes while the caller waits for the process,
 * and both are joined before the result is used or the time-out is thrown. Only the quoting is
 * compiled on other platforms.
 */
#include "dvn/engine/hidden_console.hpp"

#ifdef _WIN32
#include <windows.h>

#include <algorithm>
#include <thread>
#include <utility>

#include "dvn/base/pynum.hpp"
#include "dvn/engine/office_files.hpp"
#include "dvn/engine/win_text.hpp"
#endif

namespace dvn::engine {

namespace {

// Backslashes are counted rather than written at once, because how many are needed depends on what
// follows them. One backslash and then a quote gives 2 * 1 + 1 = 3 backslashes and the quote; one
// backslash before a letter stays one.
void append_argument(std::string& out, std::string_view arg) {
  // An empty argument has to take the quoted path: written bare it would vanish and shift the
  // arguments after it.
  if (!arg.empty() && arg.find_first_of(" \t\n\v\"") == std::string_view::npos) {
    out += arg;
    return;
  }
  out += '"';
  std::size_t backslashes = 0;
  for (const char c : arg) {
    if (c == '\\') {
      ++backslashes;
      continue;
    }
    if (c == '"') {
      out.append(2 * backslashes + 1, '\\');
    } else {
      out.append(backslashes, '\\');
    }
    out += c;
    backslashes = 0;
  }
  // These stand before the closing quote. Left single, the last one would escape that quote and
  // the next argument would run into this one.
  out.append(2 * backslashes, '\\');
  out += '"';
}

}  // namespace

std::string windows_command_line(const std::vector<std::string>& args) {
  std::string out;
  for (const std::string& arg : args) {
    // An empty first argument has already put two quotes into `out`, so the separator is not lost
    // after it.
    if (!out.empty()) out += ' ';
    append_argument(out, arg);
  }
  return out;
}

#ifdef _WIN32

namespace {

// A handle closed when it goes.
class Handle {
 public:
  Handle() = default;
  // CreateFileW reports failure with INVALID_HANDLE_VALUE, CreateJobObjectW with null; folding
  // both into null lets one test serve for either.
  explicit Handle(HANDLE h) : h_(h == INVALID_HANDLE_VALUE ? nullptr : h) {}
  ~Handle() { close(); }
  Handle(const Handle&) = delete;
  Handle& operator=(const Handle&) = delete;
  HANDLE get() const noexcept { return h_; }
  // For filling an empty Handle only: a handle already held would be overwritten without being
  // closed.
  HANDLE* put() noexcept { return &h_; }
  explicit operator bool() const noexcept { return h_ != nullptr; }
  void close() noexcept {
    if (h_ != nullptr) CloseHandle(std::exchange(h_, nullptr));
  }

 private:
  HANDLE h_ = nullptr;
};

std::string system_message(DWORD error) {
  wchar_t* text = nullptr;
  // The system allocates the text, so it must go back through LocalFree, which accepts the null
  // left by a failed call.
  const DWORD n = FormatMessageW(
      FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
      nullptr, error, 0, reinterpret_cast<wchar_t*>(&text), 0, nullptr);
  std::string out = n > 0 ? narrow({text, n}) : "error " + std::to_string(error);
  LocalFree(text);
  while (!out.empty() && (out.back() == '\n' || out.back() == '\r' || out.back() == ' ')) {
    out.pop_back();
  }
  return out;
}

// Reads `pipe` to its end, keeping the first MAX_CAPTURED_OUTPUT bytes.
void drain(HANDLE pipe, std::string& into) noexcept {
  char buf[4096];
  DWORD n = 0;
  // Reading goes on after the limit is reached, since a child writing to a full pipe would block
  // and never exit. The loop ends when the last write end is closed.
  while (ReadFile(pipe, buf, sizeof buf, &n, nullptr) && n > 0) {
    const std::size_t room =
        base::MAX_CAPTURED_OUTPUT - std::min(into.size(), base::MAX_CAPTURED_OUTPUT);
    try {
      into.append(buf, std::min<std::size_t>(n, room));
    } catch (...) {
      // Out of memory: the rest is read and dropped.
    }
  }
}

// A pipe whose write end the child inherits.
void make_pipe(Handle& read, Handle& write, const std::string& name) {
  SECURITY_ATTRIBUTES inherit{sizeof(SECURITY_ATTRIBUTES), nullptr, TRUE};
  // Both ends are created inheritable, then the read end is taken back, as only the parent reads.
  if (!CreatePipe(read.put(), write.put(), &inherit, 0) ||
      !SetHandleInformation(read.get(), HANDLE_FLAG_INHERIT, 0)) {
    throw base::ProcessError("cannot start " + name + ": " + system_message(GetLastError()));
  }
}

}  // namespace

std::filesystem::path system_program(std::wstring_view name) {
  wchar_t folder[MAX_PATH + 1];
  const UINT n = GetSystemDirectoryW(folder, MAX_PATH + 1);
  // On success the length excludes the terminator, so it is at most MAX_PATH; a larger value is
  // the size that would have been needed.
  if (n == 0 || n > MAX_PATH) {
    throw base::ProcessError("the system folder is unknown: " + system_message(GetLastError()));
  }
  return std::filesystem::path(std::wstring(folder, n)) / name;
}

base::ProcessResult run_hidden_console(const std::filesystem::path& program,
                                       const std::vector<std::string>& args,
                                       std::chrono::milliseconds timeout) {
  const std::string name = "'" + utf8_path(program.filename()) + "'";
  const auto failed = [&] {
    return base::ProcessError("cannot start " + name + ": " + system_message(GetLastError()));
  };
  std::vector<std::string> words = {utf8_path(program)};
  words.insert(words.end(), args.begin(), args.end());
  std::wstring command = widen(windows_command_line(words));

  Handle out_read, out_write, err_read, err_write;
  make_pipe(out_read, out_write, name);
  make_pipe(err_read, err_write, name);
  SECURITY_ATTRIBUTES inherit{sizeof(SECURITY_ATTRIBUTES), nullptr, TRUE};
  Handle null_in(CreateFileW(L"NUL", GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, &inherit,
                             OPEN_EXISTING, 0, nullptr));
  if (!null_in) throw failed();

  // The child inherits these three handles and no other.
  SIZE_T size = 0;
  // This call is expected to fail; it only reports the size of the storage.
  InitializeProcThreadAttributeList(nullptr, 1, 0, &size);
  std::vector<unsigned char> storage(size);
  auto* attributes = reinterpret_cast<LPPROC_THREAD_ATTRIBUTE_LIST>(storage.data());
  if (!InitializeProcThreadAttributeList(attributes, 1, 0, &size)) throw failed();
  // The attribute list keeps a pointer to this array, so the array must live until the list is
  // deleted.
  HANDLE inherited[] = {null_in.get(), out_write.get(), err_write.get()};
  const bool listed = UpdateProcThreadAttribute(attributes, 0, PROC_THREAD_ATTRIBUTE_HANDLE_LIST,
                                                inherited, sizeof inherited, nullptr, nullptr);
  STARTUPINFOEXW startup{};
  startup.StartupInfo.cb = sizeof startup;
  startup.StartupInfo.dwFlags = STARTF_USESTDHANDLES;
  startup.StartupInfo.hStdInput = null_in.get();
  startup.StartupInfo.hStdOutput = out_write.get();
  startup.StartupInfo.hStdError = err_write.get();
  startup.lpAttributeList = listed ? attributes : nullptr;

  // The child and whatever it starts are ended together with the job.
  Handle job(CreateJobObjectW(nullptr, nullptr));
  if (job) {
    JOBOBJECT_EXTENDED_LIMIT_INFORMATION limits{};
    limits.BasicLimitInformation.LimitFlags = JOB_OBJECT_LIMIT_KILL_ON_JOB_CLOSE;
    if (!SetInformationJobObject(job.get(), JobObjectExtendedLimitInformation, &limits,
                                 sizeof limits)) {
      // A job without the kill limit is given up and the run continues without one; a time-out
      // then ends the child alone.
      job.close();
    }
  }

  PROCESS_INFORMATION info{};
  const std::wstring program_w = program.wstring();
  const DWORD flags = CREATE_NO_WINDOW_FLAG | CREATE_SUSPENDED | CREATE_UNICODE_ENVIRONMENT |
                      (listed ? EXTENDED_STARTUPINFO_PRESENT : 0);
  // CreateProcessW may write into the command line, hence the mutable buffer.
  const BOOL started = CreateProcessW(program_w.c_str(), command.data(), nullptr, nullptr, TRUE,
                                      flags, nullptr, nullptr, &startup.StartupInfo, &info);
  // Saved at once, because the clean-up call that follows may change the last error.
  const DWORD start_error = GetLastError();
  DeleteProcThreadAttributeList(attributes);
  if (!started) {
    throw base::ProcessError("cannot start " + name + ": " + system_message(start_error));
  }
  Handle process(info.hProcess);
  Handle thread(info.hThread);
  // Done while the child is still suspended, so that nothing it starts can come into being outside
  // the job.
  const bool in_job = job && AssignProcessToJobObject(job.get(), process.get());
  ResumeThread(thread.get());
  // The parent's copies of the write ends must go, or the readers would never see the end of the
  // pipes and the joins would hang.
  out_write.close();
  err_write.close();
  null_in.close();

  base::ProcessResult result;
  // Each thread fills its own string, so no lock is needed, but `result` must stay in place and
  // unread until the joins. One reader for both pipes could block on one while the child fills the
  // other.
  std::thread out_reader(drain, out_read.get(), std::ref(result.out));
  std::thread err_reader(drain, err_read.get(), std::ref(result.err));
  // Kept below INFINITE, which would mean waiting for ever; a negative timeout becomes 0 and just
  // polls. 240 s gives 240000.
  const auto ms = std::min<std::chrono::milliseconds::rep>(timeout.count(), INFINITE - 1);
  const bool timed_out =
      WaitForSingleObject(process.get(), static_cast<DWORD>(std::max<decltype(ms)>(ms, 0))) ==
      WAIT_TIMEOUT;
  // Whatever the child left behind goes too; at the time-out, the child.
  if (in_job) {
    // Needed after a normal exit too: a surviving grandchild may hold the write ends open and keep
    // the readers waiting.
    TerminateJobObject(job.get(), 1);
  } else if (timed_out) {
    TerminateProcess(process.get(), 1);
  }
  // Termination is only requested above; this waits until the process has really ended.
  WaitForSingleObject(process.get(), INFINITE);
  out_reader.join();
  err_reader.join();
  if (timed_out) {
    const double seconds = std::chrono::duration<double>(timeout).count();
    throw base::ProcessTimeout(name + " did not finish within " + base::format_g(seconds) +
                               " s and was stopped");
  }
  DWORD code = 0;
  GetExitCodeProcess(process.get(), &code);
  // Codes above INT_MAX turn negative: 0xC0000005 becomes -1073741819.
  result.status = static_cast<int>(code);
  return result;
}

#endif  // _WIN32

}  // namespace dvn::engine
