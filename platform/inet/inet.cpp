#include "platform/inet/inet.h"

#include <curl/curl.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <mutex>

#include "platform/basic/dates.h"
#include "platform/basic/error.h"
#include "platform/basic/strings.h"
#include "platform/fs/new_file.h"
#include "platform/fs/path.h"

namespace tw {

namespace {

constexpr int kErrorBusy = 35764;
constexpr int kErrorCannotConnect = 35754;
constexpr int kErrorNotOffered = 438;

void GlobalInit() {
  static std::once_flag once;
  std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

size_t Discard(char*, size_t size, size_t count, void*) { return size * count; }

// The local file of a GET, made anew (NewFile::At): a file left by an earlier run is
// removed first, never emptied, and a link, a pipe or a device planted at the name is
// refused, never followed or waited on. nullptr when it cannot be so made.
FILE* OpenLocalFile(const String& native) {
  try {
    NewFile file = NewFile::At(std::filesystem::path(native), native);
    FILE* out = ::fdopen(file.Descriptor(), "wb");
    if (out != nullptr) file.Release();
    return out;
  } catch (const std::exception&) {
    return nullptr;
  }
}

// The local file of a GET and its bound.
struct WriteTarget {
  FILE* out = nullptr;
  std::int64_t written = 0;   // bytes written to `out`
  std::int64_t maxBytes = 0;  // 0: no bound
  bool overBound = false;     // the transfer was stopped at maxBytes
};

// Writes what arrived into the local file, never more than the bound: a piece that would
// pass it is not written and ends the transfer (libcurl's write error).
size_t WriteToFile(char* data, size_t size, size_t count, void* user) {
  auto& t = *static_cast<WriteTarget*>(user);
  const std::int64_t bytes = static_cast<std::int64_t>(size * count);
  if (t.maxBytes > 0 && t.written + bytes > t.maxBytes) {
    t.overBound = true;
    return 0;
  }
  const size_t put = std::fwrite(data, 1, size * count, t.out);
  t.written += static_cast<std::int64_t>(put);
  return put;
}

// Something came from the server (a reply line or data): the transfer is moving.
int NoteArrival(CURL*, curl_infotype type, char*, size_t, void* user) {
  if (type == CURLINFO_HEADER_IN || type == CURLINFO_DATA_IN) *static_cast<bool*>(user) = true;
  return 0;
}

// The time of the clock installed in place of the system's (tests' manual time), in
// seconds; -1 on the system clock, where libcurl counts the time-outs in real time.
double InstalledClockSeconds() {
  const ClockFunction clock = InstalledClock();
  return clock ? clock().serial * 86400.0 : -1.0;
}

}  // namespace

struct Inet::Curl {
  CURLM* multi = nullptr;
  CURL* easy = nullptr;
  bool attached = false;
  FILE* out = nullptr;
  WriteTarget target;
  char error[CURL_ERROR_SIZE] = {0};
  bool arrived = false;        // something came from the server since the last look
  double lastArrival = -1.0;   // when, on the installed clock (InstalledClockSeconds)
};

Inet::Inet() : curl_(std::make_unique<Curl>()) { GlobalInit(); }

Inet::~Inet() { CloseConnection(); }

void Inet::SetState(Integer state) {
  if (state == state_) return;
  state_ = state;
  if (StateChanged) StateChanged(state);
}

String Inet::UrlOf(const String& remotePath) const {
  String base = Trim(FtpTargetUrl);
  while (!base.empty() && base.back() == '/') base.pop_back();
  // The remote path is absolute on the server: "%2F" keeps its leading slash.
  String path = remotePath;
  while (!path.empty() && path.front() == '/') path.erase(0, 1);
  return base + "/%2F" + path;
}

void Inet::FtpRunCommand(const String& command) {
  if (busy_) RaiseError(kErrorBusy, kInetBusyText);
  const String text = Trim(command);
  const std::size_t blank = text.find(' ');
  const String verb = UCase(text.substr(0, blank));
  const String rest = blank == String::npos ? String() : text.substr(blank + 1);
  if (verb == "CLOSE") {
    CloseConnection();
    reply_code_ = 0;
    return;
  }
  if (verb != "SIZE" && verb != "GET") RaiseError(kErrorNotOffered, kInetNotOfferedText);
  String host = Trim(FtpTargetUrl);
  if (UCase(host.substr(0, 6)) == "FTP://") host = host.substr(6);
  if (host.empty() || host.front() == ':' || host.front() == '/') {
    SetState(kInetFailed);
    RaiseError(kErrorCannotConnect, kInetCannotConnectText);
  }
  reply_code_ = 0;
  remote_size_ = -1;
  bytes_received_ = 0;
  timed_out_ = false;
  aborted_ = false;
  too_large_ = false;
  remote_missing_ = false;
  cannot_connect_ = false;
  last_error_.clear();
  get_command_ = verb == "GET";
  if (get_command_) {
    const std::size_t split = rest.find(' ');
    remote_path_ = rest.substr(0, split);
    local_path_ = split == String::npos ? String() : rest.substr(split + 1);
    if (local_path_.empty()) RaiseError(5, "GET needs a local file");
  } else {
    remote_path_ = Trim(rest);
  }
  busy_ = true;
  StartPhase(Phase::Size);
}

void Inet::StartPhase(Phase phase) {
  phase_ = phase;
  Curl& c = *curl_;
  if (c.multi == nullptr) c.multi = curl_multi_init();
  if (c.easy == nullptr) c.easy = curl_easy_init();
  if (c.attached) {
    curl_multi_remove_handle(c.multi, c.easy);
    c.attached = false;
  }
  CURL* e = c.easy;
  curl_easy_reset(e);
  const String url = UrlOf(remote_path_);
  // On an installed clock the time-out counts on that clock alone (TimedOutOnInstalledClock):
  // libcurl's own time-outs, which count in real time, are then off, so that a slow machine
  // never ends a command the program's clock has not yet given up on.
  const bool onInstalledClock = InstalledClockSeconds() >= 0;
  const long timeout = onInstalledClock ? 0L : FtpTimeoutSeconds > 0 ? static_cast<long>(FtpTimeoutSeconds) : 50L;
  curl_easy_setopt(e, CURLOPT_URL, url.c_str());
  curl_easy_setopt(e, CURLOPT_PROTOCOLS_STR, "ftp");
  curl_easy_setopt(e, CURLOPT_USERNAME, FtpLoginName.c_str());
  curl_easy_setopt(e, CURLOPT_PASSWORD, FtpLoginPassword.c_str());
  curl_easy_setopt(e, CURLOPT_FTP_FILEMETHOD, static_cast<long>(CURLFTPMETHOD_NOCWD));
  curl_easy_setopt(e, CURLOPT_CONNECTTIMEOUT, timeout);
  curl_easy_setopt(e, CURLOPT_SERVER_RESPONSE_TIMEOUT, timeout);
  curl_easy_setopt(e, CURLOPT_LOW_SPEED_LIMIT, onInstalledClock ? 0L : 1L);
  curl_easy_setopt(e, CURLOPT_LOW_SPEED_TIME, timeout);
  curl_easy_setopt(e, CURLOPT_NOSIGNAL, 1L);
  curl_easy_setopt(e, CURLOPT_TRANSFERTEXT, 0L);
  curl_easy_setopt(e, CURLOPT_ERRORBUFFER, c.error);
  c.error[0] = '\0';
  // What arrives is noted, so that a time-out counts on the program's clock too.
  curl_easy_setopt(e, CURLOPT_DEBUGFUNCTION, NoteArrival);
  curl_easy_setopt(e, CURLOPT_DEBUGDATA, &c.arrived);
  curl_easy_setopt(e, CURLOPT_VERBOSE, 1L);
  c.arrived = false;
  c.lastArrival = InstalledClockSeconds();
  if (phase == Phase::Size) {
    curl_easy_setopt(e, CURLOPT_NOBODY, 1L);
    curl_easy_setopt(e, CURLOPT_WRITEFUNCTION, Discard);
    SetState(kInetConnecting);
  } else {
    const String native = ToNativePath(local_path_);
    c.out = native.empty() ? nullptr : OpenLocalFile(native);
    if (c.out == nullptr) {
      last_error_ = "The local file " + local_path_ + " cannot be written.";
      Finish(CURLE_WRITE_ERROR);
      return;
    }
    c.target = WriteTarget{c.out, 0, FtpMaxBytes > 0 ? FtpMaxBytes : 0, false};
    // With no size known from the query, the retrieval does not ask for it again (a server
    // refusing SIZE would fail the retrieval too): RETR at once.
    if (remote_size_ < 0) curl_easy_setopt(e, CURLOPT_IGNORE_CONTENT_LENGTH, 1L);
    curl_easy_setopt(e, CURLOPT_WRITEFUNCTION, WriteToFile);
    curl_easy_setopt(e, CURLOPT_WRITEDATA, &c.target);
    SetState(kInetReceiving);
  }
  curl_multi_add_handle(c.multi, e);
  c.attached = true;
}

void Inet::Finish(Long code) {
  Curl& c = *curl_;
  if (c.out != nullptr) {
    std::fclose(c.out);
    c.out = nullptr;
  }
  if (c.attached) {
    curl_multi_remove_handle(c.multi, c.easy);
    c.attached = false;
  }
  busy_ = false;
  phase_ = Phase::None;
  reply_code_ = code;
  SetState(code == 0 ? kInetCompleted : kInetFailed);
}

bool Inet::FtpBusy() {
  if (!busy_) return false;
  Curl& c = *curl_;
  int running = 0;
  curl_multi_perform(c.multi, &running);
  if (TimedOutOnInstalledClock()) return false;
  int left = 0;
  while (CURLMsg* msg = curl_multi_info_read(c.multi, &left)) {
    if (msg->msg != CURLMSG_DONE || msg->easy_handle != c.easy) continue;
    const CURLcode result = msg->data.result;
    if (result == CURLE_OK) {
      if (phase_ == Phase::Size) {
        curl_off_t length = -1;
        curl_easy_getinfo(c.easy, CURLINFO_CONTENT_LENGTH_DOWNLOAD_T, &length);
        remote_size_ = length;
        if (get_command_ && FtpMaxBytes > 0 && remote_size_ > FtpMaxBytes) {
          // The server says the file is larger than may be taken: it is not fetched.
          too_large_ = true;
          last_error_ = "The remote file holds " + std::to_string(remote_size_) + " bytes, more than the " +
                        std::to_string(FtpMaxBytes) + " that may be taken.";
          Finish(CURLE_FILESIZE_EXCEEDED);
          return false;
        }
        if (get_command_) {
          StartPhase(Phase::Fetch);
          return busy_;
        }
      } else {
        curl_off_t got = 0;
        curl_easy_getinfo(c.easy, CURLINFO_SIZE_DOWNLOAD_T, &got);
        bytes_received_ = got;
      }
      Finish(0);
      return false;
    }
    if (phase_ == Phase::Size && get_command_ &&
        (result == CURLE_REMOTE_FILE_NOT_FOUND || result == CURLE_FTP_COULDNT_RETR_FILE)) {
      // A refused size query does not say the file is missing: many servers answer SIZE
      // with 550 for any file (in ASCII mode, or always). The file itself is asked for; only
      // the retrieval's answer tells whether the server holds it, and the byte bound holds
      // during the transfer.
      remote_size_ = -1;
      StartPhase(Phase::Fetch);
      return busy_;
    }
    last_error_ = c.error[0] != '\0' ? String(c.error) : String(curl_easy_strerror(result));
    if (phase_ == Phase::Fetch && c.target.overBound) {
      too_large_ = true;
      last_error_ = "The transfer was stopped at " + std::to_string(c.target.maxBytes) +
                    " bytes, the most that may be taken.";
    }
    timed_out_ = result == CURLE_OPERATION_TIMEDOUT;
    cannot_connect_ = result == CURLE_COULDNT_CONNECT || result == CURLE_COULDNT_RESOLVE_HOST;
    remote_missing_ = result == CURLE_REMOTE_FILE_NOT_FOUND || result == CURLE_FTP_COULDNT_RETR_FILE;
    if (phase_ == Phase::Fetch) {
      curl_off_t got = 0;
      curl_easy_getinfo(c.easy, CURLINFO_SIZE_DOWNLOAD_T, &got);
      bytes_received_ = got;
    }
    Finish(static_cast<Long>(result));
    // A connection that failed is not used again; a missing remote file leaves it sound.
    if (result != CURLE_REMOTE_FILE_NOT_FOUND && result != CURLE_FTP_COULDNT_RETR_FILE) {
      CloseConnection();
      SetState(kInetFailed);
    }
    if (cannot_connect_) RaiseError(kErrorCannotConnect, kInetCannotConnectText);
    return false;
  }
  if (phase_ == Phase::Size && running != 0) SetState(kInetRequesting);
  return busy_;
}

// On an installed clock (tests' manual time) the time-out counts on that clock: a command
// with nothing from the server for FtpTimeoutSeconds of it ends as libcurl's time-out ends
// it in real time.
bool Inet::TimedOutOnInstalledClock() {
  Curl& c = *curl_;
  const double now = InstalledClockSeconds();
  if (now < 0) return false;
  if (c.arrived || c.lastArrival < 0) {
    c.arrived = false;
    c.lastArrival = now;
    return false;
  }
  const double timeout = FtpTimeoutSeconds > 0 ? static_cast<double>(FtpTimeoutSeconds) : 50.0;
  if (now - c.lastArrival < timeout) return false;
  timed_out_ = true;
  last_error_ = "Operation timed out: nothing came from the server for " + std::to_string(static_cast<long>(timeout)) +
                " seconds.";
  Finish(static_cast<Long>(CURLE_OPERATION_TIMEDOUT));
  CloseConnection();
  SetState(kInetFailed);
  return true;
}

void Inet::FtpAbort() {
  if (!busy_) return;
  aborted_ = true;
  last_error_ = "The transfer was cancelled.";
  Finish(CURLE_ABORTED_BY_CALLBACK);
  CloseConnection();
  SetState(kInetFailed);
}

void Inet::WaitForActivity(int milliseconds) {
  if (!busy_ || curl_->multi == nullptr) return;
  curl_multi_poll(curl_->multi, nullptr, 0, milliseconds, nullptr);
}

void Inet::CloseConnection() {
  Curl& c = *curl_;
  if (c.out != nullptr) {
    std::fclose(c.out);
    c.out = nullptr;
  }
  if (c.attached) {
    curl_multi_remove_handle(c.multi, c.easy);
    c.attached = false;
  }
  if (c.easy != nullptr) {
    curl_easy_cleanup(c.easy);
    c.easy = nullptr;
  }
  if (c.multi != nullptr) {
    curl_multi_cleanup(c.multi);
    c.multi = nullptr;
  }
  const bool wasBusy = busy_;
  busy_ = false;
  phase_ = Phase::None;
  if (!wasBusy) SetState(kInetClosed);
}

}  // namespace tw
