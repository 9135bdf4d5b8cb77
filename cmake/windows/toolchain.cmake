# Builds for 64-bit Windows on Debian, with the MinGW-w64 compiler that has std::thread.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)
set(CMAKE_CXX_COMPILER x86_64-w64-mingw32-g++-posix)
set(CMAKE_RC_COMPILER x86_64-w64-mingw32-windres)

# The program is one file: the compiler's runtime libraries go inside it.
set(CMAKE_EXE_LINKER_FLAGS_INIT -static)
