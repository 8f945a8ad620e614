# Cross-builds for 64-bit Windows with Debian's mingw-w64 compilers
# (g++-mingw-w64-x86-64-posix): the POSIX thread model, which std::thread
# and std::mutex need.
#
#   cmake -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-w64-x86_64.cmake \
#         -DDVN_WINDOWS_DEPS=<prefix of the libraries built for Windows> ...
#
# Libraries, headers, CMake packages and pkg-config files are looked up in
# that prefix and in the compiler's own folder only, never among the
# build machine's (Linux) libraries; programs (the build tools) are the
# build machine's. scripts/build-windows makes the prefix.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)

set(_dvn_triple x86_64-w64-mingw32)
set(CMAKE_C_COMPILER ${_dvn_triple}-gcc-posix)
set(CMAKE_CXX_COMPILER ${_dvn_triple}-g++-posix)
set(CMAKE_RC_COMPILER ${_dvn_triple}-windres)

# The prefix reaches the test projects of try_compile too.
set(DVN_WINDOWS_DEPS "" CACHE PATH "Prefix of the libraries built for Windows")
list(APPEND CMAKE_TRY_COMPILE_PLATFORM_VARIABLES DVN_WINDOWS_DEPS)

set(CMAKE_FIND_ROOT_PATH /usr/${_dvn_triple})
if(DVN_WINDOWS_DEPS)
  list(PREPEND CMAKE_FIND_ROOT_PATH ${DVN_WINDOWS_DEPS})
endif()
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# pkg-config reads the prefix's .pc files alone, with the libraries that a
# static library needs in turn (Libs.private): every library is static here.
set(ENV{PKG_CONFIG_LIBDIR} "${DVN_WINDOWS_DEPS}/lib/pkgconfig")
set(ENV{PKG_CONFIG_PATH} "")
set(PKG_CONFIG_ARGN --static)
