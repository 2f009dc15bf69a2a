bench/bench_ipic_datainput_autogen/timestamp: \
  /work/wt/lead/bench/CMakeLists.txt \
  /work/wt/lead/bench/bench_ipic_datainput.cpp \
  /usr/bin/cmake
