# Install script for directory: /work/wt/lead/app

# Set the install prefix
if(NOT DEFINED CMAKE_INSTALL_PREFIX)
  set(CMAKE_INSTALL_PREFIX "/usr/local")
endif()
string(REGEX REPLACE "/$" "" CMAKE_INSTALL_PREFIX "${CMAKE_INSTALL_PREFIX}")

# Set the install configuration name.
if(NOT DEFINED CMAKE_INSTALL_CONFIG_NAME)
  if(BUILD_TYPE)
    string(REGEX REPLACE "^[^A-Za-z0-9_]+" ""
           CMAKE_INSTALL_CONFIG_NAME "${BUILD_TYPE}")
  else()
    set(CMAKE_INSTALL_CONFIG_NAME "Release")
  endif()
  message(STATUS "Install configuration: \"${CMAKE_INSTALL_CONFIG_NAME}\"")
endif()

# Set the component getting installed.
if(NOT CMAKE_INSTALL_COMPONENT)
  if(COMPONENT)
    message(STATUS "Install component: \"${COMPONENT}\"")
    set(CMAKE_INSTALL_COMPONENT "${COMPONENT}")
  else()
    set(CMAKE_INSTALL_COMPONENT)
  endif()
endif()

# Install shared libraries without execute permission?
if(NOT DEFINED CMAKE_INSTALL_SO_NO_EXE)
  set(CMAKE_INSTALL_SO_NO_EXE "1")
endif()

# Is this installation the result of a crosscompile?
if(NOT DEFINED CMAKE_CROSSCOMPILING)
  set(CMAKE_CROSSCOMPILING "FALSE")
endif()

# Set default install directory permissions.
if(NOT DEFINED CMAKE_OBJDUMP)
  set(CMAKE_OBJDUMP "/usr/bin/objdump")
endif()

if(CMAKE_INSTALL_COMPONENT STREQUAL "Unspecified" OR NOT CMAKE_INSTALL_COMPONENT)
  if(EXISTS "$ENV{DESTDIR}${CMAKE_INSTALL_PREFIX}/bin/tarnwick" AND
     NOT IS_SYMLINK "$ENV{DESTDIR}${CMAKE_INSTALL_PREFIX}/bin/tarnwick")
    file(RPATH_CHECK
         FILE "$ENV{DESTDIR}${CMAKE_INSTALL_PREFIX}/bin/tarnwick"
         RPATH "")
  endif()
  file(INSTALL DESTINATION "${CMAKE_INSTALL_PREFIX}/bin" TYPE EXECUTABLE FILES "/work/wt/lead/build-rel/app/tarnwick")
  if(EXISTS "$ENV{DESTDIR}${CMAKE_INSTALL_PREFIX}/bin/tarnwick" AND
     NOT IS_SYMLINK "$ENV{DESTDIR}${CMAKE_INSTALL_PREFIX}/bin/tarnwick")
    if(CMAKE_INSTALL_DO_STRIP)
      execute_process(COMMAND "/usr/bin/strip" "$ENV{DESTDIR}${CMAKE_INSTALL_PREFIX}/bin/tarnwick")
    endif()
  endif()
endif()

if(CMAKE_INSTALL_COMPONENT STREQUAL "Unspecified" OR NOT CMAKE_INSTALL_COMPONENT)
  file(INSTALL DESTINATION "${CMAKE_INSTALL_PREFIX}/bin/help" TYPE FILE FILES
    "/work/wt/lead/help/FrmCoInfoA.html"
    "/work/wt/lead/help/frm15Year.html"
    "/work/wt/lead/help/frm16Year.html"
    "/work/wt/lead/help/frm18SYr.html"
    "/work/wt/lead/help/frm18sl.html"
    "/work/wt/lead/help/frmAbout.html"
    "/work/wt/lead/help/frmBLS.html"
    "/work/wt/lead/help/frmCoSelect.html"
    "/work/wt/lead/help/frmConslist.html"
    "/work/wt/lead/help/frmCopyR.html"
    "/work/wt/lead/help/frmFlem.html"
    "/work/wt/lead/help/frmIpicData.html"
    "/work/wt/lead/help/frmIpicInfo.html"
    "/work/wt/lead/help/frmIpicMenu.html"
    "/work/wt/lead/help/frmIpicPoolNo.html"
    "/work/wt/lead/help/frmIpicRpts.html"
    "/work/wt/lead/help/frmMAIN.html"
    "/work/wt/lead/help/frmPPIHistory.html"
    "/work/wt/lead/help/frmPoolCC.html"
    "/work/wt/lead/help/frmRpt1.html"
    "/work/wt/lead/help/frmRpt16.html"
    "/work/wt/lead/help/frmRpt16a.html"
    "/work/wt/lead/help/frmRpt17.html"
    "/work/wt/lead/help/frmRpt18.html"
    "/work/wt/lead/help/frmRpt18S.html"
    "/work/wt/lead/help/frmRpt19.html"
    "/work/wt/lead/help/frmScreen3.html"
    "/work/wt/lead/help/frmSelectAppPrinter.html"
    "/work/wt/lead/help/frmSysInfo.html"
    "/work/wt/lead/help/frmUCC.html"
    "/work/wt/lead/help/frmrpt15.html"
    "/work/wt/lead/help/frmrpt18a.html"
    "/work/wt/lead/help/help.css"
    "/work/wt/lead/help/index.html"
    )
endif()

