# Read by cpack for the Windows .zip (CPACK_PROJECT_CONFIG_FILE, cmake/DravelPackageZip.cmake): what every
# package's configuration says, and the time zone UTC, since a zip entry's time is a local date and time.
include(${CMAKE_CURRENT_LIST_DIR}/CPackProject.cmake)
set(ENV{TZ} UTC)
