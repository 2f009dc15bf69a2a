// The FTP server of the download tests: Debian's pyftpdlib (ftp_test_server.py), started on
// 127.0.0.1 at a free port with a temporary root, stopped when the object goes, or when the
// test program ends in any way (the system kills it when its parent dies). It serves as long
// as its test runs, however slowly a loaded machine runs it: the time limit it is given is
// only a last bound for a test that hangs. Nothing else on the network is contacted. The server writes
// its port into a pipe once it listens; the test reads it from there (a blocking read with a
// bound, no polling of a file).
#pragma once
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/prctl.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

namespace tw::test_support {

// The FTP server process of one test.
class FtpServer {
 public:
  FtpServer(const std::filesystem::path& root, const std::filesystem::path& work, const std::vector<std::string>& extra = {}) {
    logFile_ = (work / "ftp.log").string();
    int pipeEnds[2] = {-1, -1};
    if (pipe2(pipeEnds, O_CLOEXEC) != 0) return;
    const std::string script = std::string(TW_SOURCE_DIR) + "/tests/ipic/indexfiles/ftp_test_server.py";
    // The server's end of the pipe is its descriptor 3.
    std::vector<std::string> args = {"/usr/bin/python3", script, root.string(), "fd:3", logFile_,
                                     "tarnwick", "mesk81", "3600"};
    args.insert(args.end(), extra.begin(), extra.end());
    const pid_t parent = getpid();
    pid_ = fork();
    if (pid_ == 0) {
      // The server goes with the test program, also one killed or ended by a failure.
      if (prctl(PR_SET_PDEATHSIG, SIGKILL) != 0 || getppid() != parent) _exit(127);
      // Descriptor 3 stays open across exec (dup2 clears close-on-exec; on the same number it
      // does not, so the flag is cleared by hand).
      if (pipeEnds[1] == 3 ? fcntl(3, F_SETFD, 0) != 0 : dup2(pipeEnds[1], 3) != 3) _exit(127);
      std::vector<char*> argv;
      for (std::string& a : args) argv.push_back(a.data());
      argv.push_back(nullptr);
      execv(argv[0], argv.data());
      _exit(127);
    }
    close(pipeEnds[1]);
    // The port arrives once the server listens; a server that ends first closes the pipe.
    // The wait is bounded (a server that never starts fails the test with port 0).
    std::string text;
    pollfd ready{pipeEnds[0], POLLIN, 0};
    while (pid_ > 0 && poll(&ready, 1, 20000) == 1) {
      char buffer[16];
      const ssize_t got = read(pipeEnds[0], buffer, sizeof buffer);
      if (got <= 0) break;
      text.append(buffer, static_cast<std::size_t>(got));
      if (text.find('\n') != std::string::npos) break;
    }
    close(pipeEnds[0]);
    port_ = std::atoi(text.c_str());
  }
  ~FtpServer() { Stop(); }
  // The server goes away at once (its connections with it), as a server stopped mid-transfer.
  void Stop() {
    if (pid_ > 0) {
      kill(pid_, SIGKILL);
      waitpid(pid_, nullptr, 0);
      pid_ = -1;
    }
  }
  int Port() const { return port_; }
  std::vector<std::string> Log() const {
    std::vector<std::string> lines;
    std::ifstream in(logFile_);
    for (std::string l; std::getline(in, l);) lines.push_back(l);
    return lines;
  }

 private:
  pid_t pid_ = -1;
  int port_ = 0;
  std::string logFile_;
};

inline int UnusedPort() {
  int s = socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in a{};
  a.sin_family = AF_INET;
  a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  bind(s, reinterpret_cast<sockaddr*>(&a), sizeof a);
  socklen_t len = sizeof a;
  getsockname(s, reinterpret_cast<sockaddr*>(&a), &len);
  const int port = ntohs(a.sin_port);
  close(s);
  return port;
}

}  // namespace tw::test_support
