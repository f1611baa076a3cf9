# 64-bit Windows with mingw-w64 (see mingw-w64.cmake).
set(TARVIK_MINGW_TRIPLE x86_64-w64-mingw32)
set(TARVIK_MINGW_PROCESSOR AMD64)
include(${CMAKE_CURRENT_LIST_DIR}/mingw-w64.cmake)
