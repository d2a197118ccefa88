# The Windows package (cmake/DravelPackaging.cmake includes it): a .zip of the runtime component alone, what an
# operator puts in the folder that java.library.path names: bin/Dravel.dll and, in a stand-in build only,
# bin/TovHost.dll, stripped, with the licence beside bin/. No import library, header or CMake package (a host module built with MSVC links
# an MSVC build's), and no document of the Linux host check. SHA256SUMS is written beside it
# (cmake/CPackPackaged.cmake), once zip has packed it again with no owner in its entries (cmake/repack-zip.sh).
# tools/test-windows.sh builds it twice, the second time as another user, and compares the two.
set(CPACK_ARCHIVE_COMPONENT_INSTALL ON)
set(CPACK_COMPONENTS_GROUPING ALL_COMPONENTS_IN_ONE)
set(CPACK_COMPONENTS_ALL runtime)
set(CPACK_STRIP_FILES ON)
install(FILES ${PROJECT_SOURCE_DIR}/LICENSE DESTINATION . COMPONENT runtime)
string(REPLACE "~" "-" CPACK_PACKAGE_FILE_NAME "dravel-${package_version}-windows-x86_64")
