// The FTP server of the download tests: Debian's pyftpdlib (ftp_test_server.py), started on
// 127.0.0.1 at a free port with a temporary root, stopped when the object goes (and by
// itself after a time limit). Nothing else on the network is contacted.
#pragma once
#include <netinet/in.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

namespace tw::test_support {

// The FTP server process of one test.
class FtpServer {
 public:
  FtpServer(const std::filesystem::path& root, const std::filesystem::path& work, const std::vector<std::string>& extra = {}) {
    portFile_ = (work / "port").string();
    logFile_ = (work / "ftp.log").string();
    const std::string script = std::string(TW_SOURCE_DIR) + "/tests/ipic/indexfiles/ftp_test_server.py";
    std::vector<std::string> args = {"/usr/bin/python3", script, root.string(), portFile_, logFile_,
                                     "tarnwick", "mesk81", "60"};
    args.insert(args.end(), extra.begin(), extra.end());
    pid_ = fork();
    if (pid_ == 0) {
      std::vector<char*> argv;
      for (std::string& a : args) argv.push_back(a.data());
      argv.push_back(nullptr);
      execv(argv[0], argv.data());
      _exit(127);
    }
    // Bounded wait for the server to listen.
    for (int i = 0; i < 500 && !std::filesystem::exists(portFile_); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(20));
    std::ifstream in(portFile_);
    in >> port_;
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
  std::string portFile_, logFile_;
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
