# VeskFastAllocator: links mimalloc into a program, where it replaces malloc for the whole process,
# libxml2 and libxslt included. The export program builds and frees millions of small tree nodes
# per page on several threads; glibc's allocator spends about a third of such a run merging freed
# chunks. The library itself never links it: a host chooses its own allocator.
#
# Sanitizer and fuzz builds keep the C library's allocator, which the sanitizers replace themselves.
add_library(VeskFastAllocator INTERFACE)
if(NOT VESK_SANITIZE AND NOT VESK_SANITIZE_THREAD AND NOT VESK_BUILD_FUZZ)
  find_library(VESK_MIMALLOC_LIBRARY NAMES mimalloc REQUIRED)
  target_link_libraries(VeskFastAllocator INTERFACE ${VESK_MIMALLOC_LIBRARY})
endif()
