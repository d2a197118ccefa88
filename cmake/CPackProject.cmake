# Read by cpack for every generator (CPACK_PROJECT_CONFIG_FILE): the archives it writes carry the time that
# configure took for this tree (cmake/DravelReproducible.cmake), whatever the caller's environment says now.
set(ENV{SOURCE_DATE_EPOCH} ${CPACK_DRAVEL_SOURCE_DATE_EPOCH})
