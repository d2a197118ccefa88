# Where things are installed, and so which packages the tree makes: Debian's layout (/usr with a multiarch
# library folder) makes .deb packages, the RHEL and SUSE families' (/usr/lib64) makes RPM packages, any other
# prefix a .tar.gz of the install tree.
#
# libDravel.so is a shared library (libDravel.so.1, linked through the -dev package's libDravel.so) and a JNI
# library that a JVM loads by its plain name. The plain name also goes where each family's JVMs look for JNI
# libraries, in the runtime package: Debian's OpenJDK searches <libdir>/jni; Fedora's Java packaging puts a
# package's JNI libraries in <libdir>/<name>. In an install tree of its own the -dev link in <libdir> serves.
if(CMAKE_INSTALL_PREFIX STREQUAL "/usr" AND CMAKE_INSTALL_LIBDIR MATCHES "^lib/[a-z0-9_]+-linux-gnu[a-z0-9_]*$")
  set(default_format DEB)
  set(default_jnidir ${CMAKE_INSTALL_LIBDIR}/jni)
elseif(CMAKE_INSTALL_PREFIX STREQUAL "/usr" AND CMAKE_INSTALL_LIBDIR STREQUAL "lib64")
  set(default_format RPM)
  set(default_jnidir ${CMAKE_INSTALL_LIBDIR}/dravel)
else()
  set(default_format TGZ)
  set(default_jnidir "")
endif()
set(DRAVEL_PACKAGE_FORMAT ${default_format} CACHE STRING
  "The packages of this tree: DEB, RPM or TGZ; by default the one its install layout is for")
set_property(CACHE DRAVEL_PACKAGE_FORMAT PROPERTY STRINGS DEB RPM TGZ)
set(DRAVEL_INSTALL_JNIDIR "${default_jnidir}" CACHE STRING
  "Where the runtime package puts the JNI name libDravel.so, relative to the prefix; empty for none")

# A stand-in build installs the stand-in in a folder of its own below the library folder: never in the
# system's library folder, where it would pass for a host library. libDravel.so finds it there by RUNPATH.
set(DRAVEL_STANDIN_SUBDIR dravel-standin)
