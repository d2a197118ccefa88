# Where things are installed, and so which packages the tree makes: Debian's layout (/usr with a multiarch
# library folder) makes .deb packages, the RHEL and SUSE families' (/usr/lib64) makes RPM packages, any other
# prefix a .tar.gz of the install tree; a Windows build makes a .zip (cmake/DravelPackageZip.cmake).
#
# libDravel.so is a shared library (libDravel.so.1, linked through the -dev package's libDravel.so) and a JNI
# library that a JVM loads by its plain name. The plain name also goes where each family's JVMs look for JNI
# libraries, in the runtime package: Debian's OpenJDK searches <libdir>/jni; Fedora's Java packaging puts a
# package's JNI libraries in <libdir>/<name>. In an install tree of its own the -dev link in <libdir> serves.
if(WIN32)
  set(default_format ZIP)
  set(default_jnidir "")
elseif(CMAKE_INSTALL_PREFIX STREQUAL "/usr" AND CMAKE_INSTALL_LIBDIR MATCHES "^lib/[a-z0-9_]+-linux-gnu[a-z0-9_]*$")
  set(default_format DEB)
  set(default_jnidir ${CMAKE_INSTALL_LIBDIR}/jni)
elseif(CMAKE_INSTALL_PREFIX STREQUAL "/usr" AND CMAKE_INSTALL_LIBDIR STREQUAL "lib64")
  set(default_format RPM)
  set(default_jnidir ${CMAKE_INSTALL_LIBDIR}/dravel)
else()
  set(default_format TGZ)
  set(default_jnidir "")
endif()
# Decided at every configure: a value that is the default of the layout it was made for follows the layout
# when a reconfigure changes it (another prefix or library folder); a value set by hand stays.
function(dravel_layout_default name default doc)
  if(DEFINED CACHE{${name}} AND NOT "$CACHE{${name}}" STREQUAL "$CACHE{DRAVEL_LAYOUT_DEFAULT_${name}}")
    message(STATUS "${name} is ${${name}}, as set; the layout's default would be \"${default}\"")
  else()
    set(${name} "${default}" CACHE STRING "${doc}" FORCE)
  endif()
  set(DRAVEL_LAYOUT_DEFAULT_${name} "${default}" CACHE INTERNAL "")
endfunction()
dravel_layout_default(DRAVEL_PACKAGE_FORMAT ${default_format}
  "The packages of this tree: DEB, RPM, TGZ or ZIP; by default the one its install layout is for")
set_property(CACHE DRAVEL_PACKAGE_FORMAT PROPERTY STRINGS DEB RPM TGZ ZIP)
dravel_layout_default(DRAVEL_INSTALL_JNIDIR "${default_jnidir}"
  "Where the runtime package puts the JNI name libDravel.so, relative to the prefix; empty for none")

# A stand-in build installs the stand-in in a folder of its own below the library folder: never in the
# system's library folder, where it would pass for a host library. libDravel.so finds it there by RUNPATH.
set(DRAVEL_STANDIN_SUBDIR dravel-standin)
# Debian installs shared libraries without the execute bit, the RHEL and SUSE families with it (rpm extracts
# the debug information of executable files only).
set(DRAVEL_LIBRARY_PERMISSIONS OWNER_READ OWNER_WRITE GROUP_READ WORLD_READ)
if(DRAVEL_PACKAGE_FORMAT STREQUAL "RPM")
  list(APPEND DRAVEL_LIBRARY_PERMISSIONS OWNER_EXECUTE GROUP_EXECUTE WORLD_EXECUTE)
endif()
