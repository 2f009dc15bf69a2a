#!/usr/bin/python3
"""A local FTP server for the index download tests (127.0.0.1 only).

Usage: ftp_test_server.py ROOT PORTFILE LOGFILE USER PASSWORD SECONDS [--stall] [--throttle BYTES]
                          [--hide-size NAME] [--size-answer CODE]
Serves ROOT to one account, writes its port into PORTFILE once listening ("fd:N": into the
open file descriptor N, a pipe the test reads, as a line), logs every
command (and each disconnection) to LOGFILE, and stops by itself after SECONDS.
With --stall it accepts connections and never answers (for time-out tests); with --hide-size
it answers no SIZE query of the file NAME ("*": of every file) with 502, or with the code
given by --size-answer (550 as servers that refuse SIZE in ASCII mode do), so a client learns
its size only by reading it."""
import socket
import sys
import time


def main():
    root, portfile, logfile, user, password, seconds = sys.argv[1:7]
    rest = sys.argv[7:]
    deadline = time.time() + float(seconds)
    log = open(logfile, "a", buffering=1)

    def publish(port):
        import os
        if portfile.startswith("fd:"):
            fd = int(portfile[3:])
            os.write(fd, (str(port) + "\n").encode())
            os.close(fd)
            return
        with open(portfile + ".tmp", "w") as f:
            f.write(str(port))
        os.replace(portfile + ".tmp", portfile)

    if "--stall" in rest:
        s = socket.socket()
        s.bind(("127.0.0.1", 0))
        s.listen(5)
        s.settimeout(0.1)
        publish(s.getsockname()[1])
        held = []
        while time.time() < deadline:
            try:
                conn, _ = s.accept()
                held.append(conn)
                log.write("ACCEPTED\n")
            except socket.timeout:
                pass
        return

    # The server speaks plain FTP only: the TLS support pyftpdlib loads when it can (pyOpenSSL
    # and the crypto libraries behind it) would only lengthen every start of the server.
    sys.modules["OpenSSL"] = None
    from pyftpdlib.authorizers import DummyAuthorizer
    from pyftpdlib.handlers import FTPHandler, ThrottledDTPHandler
    from pyftpdlib.servers import FTPServer
    import logging
    logging.basicConfig(level=logging.CRITICAL)

    auth = DummyAuthorizer()
    auth.add_user(user, password, root, perm="elr")

    class Handler(FTPHandler):
        def pre_process_command(self, line, cmd, arg):
            log.write((cmd + " " + arg).strip() + "\n")
            return FTPHandler.pre_process_command(self, line, cmd, arg)

        def ftp_SIZE(self, path):
            if "--hide-size" in rest:
                name = rest[rest.index("--hide-size") + 1]
                if name == "*" or path.replace("\\", "/").endswith("/" + name):
                    code = rest[rest.index("--size-answer") + 1] if "--size-answer" in rest else "502"
                    self.respond(code + (" SIZE not allowed in ASCII mode." if code == "550"
                                         else " Command not implemented."))
                    return
            return FTPHandler.ftp_SIZE(self, path)

        def on_disconnect(self):
            log.write("DISCONNECT\n")

    Handler.authorizer = auth
    Handler.passive_ports = None
    if "--throttle" in rest:
        dtp = ThrottledDTPHandler
        dtp.write_limit = int(rest[rest.index("--throttle") + 1])
        Handler.dtp_handler = dtp
    server = FTPServer(("127.0.0.1", 0), Handler)
    publish(server.socket.getsockname()[1])
    while time.time() < deadline:
        server.serve_forever(timeout=0.05, blocking=False)
    server.close_all()


if __name__ == "__main__":
    main()
