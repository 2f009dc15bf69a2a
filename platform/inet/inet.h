// The Internet transfer component: an FTP client with the three commands the index download
// sends ("SIZE /remote", "GET /remote local", "CLOSE"), built on libcurl and driven
// without blocking: FtpRunCommand starts a command and returns at once; every FtpBusy read
// advances it as far as the sockets allow, never waiting. Transfers are binary.
//
// The first command opens the connection and logs in; later commands reuse it until CLOSE.
// Errors raised (BasicError) carry these texts, which callers tell apart:
//   "Still executing last request"                  a command started while one runs
//   "Unable to connect to remote host"              no host configured, or the server cannot be reached
//   "Object doesn't support this property or method"  a command the component does not offer
// Any other failure of a command (time-out, refused login, missing remote file, a local file
// that cannot be written, an abort) ends the command with a non-zero FtpReplyCode. A GET
// never writes through a link at its local file's name, nor into a pipe or a device there.
//
// Time-outs are real times, not poll counts: FtpTimeoutSeconds without progress (no byte
// and no reply) ends the command with TimedOut() true. While a clock other than the
// system's is installed (tests' manual time, platform/basic/dates.h), the time-out counts
// on that clock instead, so a test sees it without waiting for it, and a slow machine does
// not end a command early.
#pragma once
#include <cstdint>
#include <functional>
#include <memory>

#include "platform/basic/types.h"

namespace tw {

// State numbers the component reports through StateChanged.
enum InetStateNumber : Integer {
  kInetIdle = 0,
  kInetConnecting = 1,
  kInetRequesting = 2,
  kInetReceiving = 3,
  kInetCompleted = 4,
  kInetClosed = 5,
  kInetFailed = 6,
};

inline constexpr const char* kInetBusyText = "Still executing last request";
inline constexpr const char* kInetCannotConnectText = "Unable to connect to remote host";
inline constexpr const char* kInetNotOfferedText = "Object doesn't support this property or method";

class Inet {
 public:
  Inet();
  ~Inet();
  Inet(const Inet&) = delete;
  Inet& operator=(const Inet&) = delete;

  // Settings, read when a command starts.
  Long FtpConnectOption = 0;   // 0: passive data connections (the only mode offered)
  String FtpTargetUrl;         // "ftp://host" or "ftp://host:port"
  String FtpLoginName;
  String FtpLoginPassword;
  Long FtpTimeoutSeconds = 50;
  // The most bytes a GET may bring; 0 takes any size. A remote file whose SIZE reply is
  // larger is not fetched at all; a transfer that passes it (a server whose SIZE reply was
  // smaller, or none) is stopped there. Either ends the command with TooLarge() true.
  std::int64_t FtpMaxBytes = 0;

  void FtpRunCommand(const String& command);
  bool FtpBusy();
  Long FtpReplyCode() const { return reply_code_; }
  void FtpAbort();

  // What the last command learned: the remote file's size from SIZE (-1 when unknown),
  // the bytes a GET wrote, whether it ran out of time or was aborted.
  std::int64_t RemoteSize() const { return remote_size_; }
  std::int64_t BytesReceived() const { return bytes_received_; }
  bool TimedOut() const { return timed_out_; }
  bool Aborted() const { return aborted_; }
  // The last GET was refused or stopped at FtpMaxBytes.
  bool TooLarge() const { return too_large_; }
  // The last command ended because the server holds no such remote file: for a GET, the
  // retrieval's answer (a GET goes on to the retrieval when the size query was refused).
  bool RemoteFileMissing() const { return remote_missing_; }
  const String& LastError() const { return last_error_; }
  Integer State() const { return state_; }

  // Waits at most `milliseconds` for activity on the transfer's sockets (returns at once
  // when there is nothing to wait for). Lets a caller's loop poll without spinning.
  void WaitForActivity(int milliseconds);

  // Called with every new state number.
  std::function<void(Integer)> StateChanged;

 private:
  struct Curl;
  enum class Phase { None, Size, Fetch };
  void SetState(Integer state);
  bool TimedOutOnInstalledClock();
  void StartPhase(Phase phase);
  void Finish(Long code);
  void CloseConnection();
  String UrlOf(const String& remotePath) const;

  std::unique_ptr<Curl> curl_;
  Phase phase_ = Phase::None;
  bool busy_ = false;
  bool get_command_ = false;
  String remote_path_;
  String local_path_;
  Long reply_code_ = 0;
  std::int64_t remote_size_ = -1;
  std::int64_t bytes_received_ = 0;
  bool timed_out_ = false;
  bool aborted_ = false;
  bool too_large_ = false;
  bool remote_missing_ = false;
  bool cannot_connect_ = false;
  String last_error_;
  Integer state_ = kInetIdle;
};

}  // namespace tw
