// The leaks the leak checker leaves out of every test program, built into the program so a
// test run by hand (under Xvfb, say) ends as clean as one run by CTest: leaks inside system
// libraries that are not ours to fix.
extern "C" const char* __lsan_default_suppressions();

extern "C" const char* __lsan_default_suppressions() {
  return "leak:libfontconfig\n"
         "leak:libQt6\n"
         "leak:libdbus\n"
         "leak:libglib\n"
         "leak:libX11\n"
         "leak:libxcb\n";
}
