platform/fs/tw_fs_autogen/timestamp: \
  /work/wt/lead/platform/fs/CMakeLists.txt \
  /work/wt/lead/platform/fs/folder_lock.cpp \
  /work/wt/lead/platform/fs/folder_lock.h \
  /work/wt/lead/platform/fs/path.cpp \
  /work/wt/lead/platform/fs/path.h \
  /work/wt/lead/platform/fs/record.cpp \
  /work/wt/lead/platform/fs/record.h \
  /work/wt/lead/platform/fs/textfile.cpp \
  /work/wt/lead/platform/fs/textfile.h \
  /usr/bin/cmake
