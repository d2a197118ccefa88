# CPack's settings per generator. The .deb packages strip their files themselves, moving the debug
# information into the dbgsym package; the .tar.gz is stripped as it is made.
if(CPACK_GENERATOR STREQUAL "TGZ")
  set(CPACK_STRIP_FILES ON)
endif()
