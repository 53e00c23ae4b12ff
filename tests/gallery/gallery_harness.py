"""Runs zorvane-gallery processes and the databases behind them for the gallery's tests.

A gallery listens on a free loopback port (it is started with port 0 and says which it took); a
PostgreSQL server is made afresh in a temporary folder, run as a user that is not root, and
listens on loopback and on a socket in that folder.
"""

import http.client
import json
import os
import pwd
import re
import shutil
import signal
import socket
import subprocess
import sys
import tempfile
import time

POSTGRES_BIN = os.environ.get("ZORVANE_POSTGRES_BIN", "/usr/lib/postgresql/15/bin")


def skip(reason):
    print(f"SKIP: {reason}")
    sys.exit(77)


def wait_for(condition, what, seconds=30.0):
    """Polls condition until it is true; fails the test, naming what, when it never is."""
    deadline = time.monotonic() + seconds
    while time.monotonic() < deadline:
        if condition():
            return
        time.sleep(0.02)
    raise AssertionError(f"timed out after {seconds} s waiting for {what}")


def accept_queue(port):
    """The connections made to the server listening on a loopback port that it has not accepted
    yet, from the kernel's table of TCP sockets; None once nothing listens there."""
    for table in ("/proc/net/tcp", "/proc/net/tcp6"):
        with open(table) as lines:
            next(lines)
            for line in lines:
                fields = line.split()
                if fields[3] == "0A" and int(fields[1].rsplit(":", 1)[1], 16) == port:
                    return int(fields[4].split(":")[1], 16)
    return None


class Answer:
    def __init__(self, status, headers, body):
        self.status = status
        self.headers = headers
        self.body = body

    def json(self):
        return json.loads(self.body)

    def header(self, name):
        return self.headers.get(name.lower())


class Gallery:
    """One zorvane-gallery process."""

    def __init__(self, binary, database, *options, folder=None, launcher=()):
        """launcher: a command that runs the gallery's command line (a limit, another user)."""
        self.database = database
        self.log_path = tempfile.mktemp(prefix="gallery-", suffix=".log", dir=folder)
        self.log = open(self.log_path, "w+")
        self.process = subprocess.Popen(
            [*launcher, os.path.abspath(binary), "--listen", "127.0.0.1:0", "--database", database, *options],
            stdout=subprocess.DEVNULL, stderr=self.log, cwd=folder)
        self.port = None

        def told_port():
            self.log.seek(0)
            found = re.search(r"serving http://127\.0\.0\.1:(\d+)/", self.log.read())
            if found:
                self.port = int(found.group(1))
            elif self.process.poll() is not None:
                raise AssertionError(f"the gallery ended with {self.process.returncode}: {self.output()}")
            return self.port is not None

        wait_for(told_port, "the gallery to listen")

    def output(self):
        self.log.seek(0)
        return self.log.read()

    def request(self, method, path, body=None, headers=None):
        connection = http.client.HTTPConnection("127.0.0.1", self.port, timeout=60)
        data = body if body is None or isinstance(body, bytes) else json.dumps(body).encode()
        connection.request(method, path, body=data, headers=headers or {})
        response = connection.getresponse()
        answer = Answer(response.status, {k.lower(): v for k, v in response.getheaders()}, response.read())
        connection.close()
        return answer

    def publish(self, title, tree, palette="grey", parent=None, **extra):
        body = {"title": title, "tree": tree, "palette": palette, "parent": parent, **extra}
        return self.request("POST", "/api/entries", body, {"Content-Type": "application/json"})

    def terminate(self):
        """SIGTERM; returns the exit status."""
        if self.process.poll() is None:
            self.process.send_signal(signal.SIGTERM)
        return self.process.wait(timeout=60)

    def kill(self):
        self.process.kill()
        self.process.wait(timeout=60)

    def close(self):
        if self.process.poll() is None:
            self.kill()
        self.log.close()
        os.unlink(self.log_path)


def free_port():
    with socket.socket() as probe:
        probe.bind(("127.0.0.1", 0))
        return probe.getsockname()[1]


class Postgres:
    """A PostgreSQL server of its own in a temporary folder, run as nobody when the test is root."""

    def __init__(self):
        if not os.path.exists(os.path.join(POSTGRES_BIN, "initdb")):
            skip(f"the PostgreSQL tests need initdb in {POSTGRES_BIN} (apt-get install postgresql)")
        self.folder = tempfile.mkdtemp(prefix="gallery-pg-")
        self.as_user = []
        if os.getuid() == 0:
            nobody = pwd.getpwnam("nobody")
            os.chown(self.folder, nobody.pw_uid, nobody.pw_gid)
            self.as_user = ["runuser", "-u", "nobody", "--"]
        self.data = os.path.join(self.folder, "data")
        self.port = free_port()
        self.run("initdb", "-D", self.data, "-A", "trust", "-U", "gallery", "--no-sync", "-E", "UTF8")
        self.start()
        self.run("createdb", "-h", self.folder, "-p", str(self.port), "-U", "gallery", "gallery")
        self.url = f"postgresql://gallery@127.0.0.1:{self.port}/gallery"

    def run(self, tool, *arguments):
        subprocess.run([*self.as_user, os.path.join(POSTGRES_BIN, tool), *arguments], check=True,
                       stdout=subprocess.DEVNULL, stderr=subprocess.PIPE, cwd=self.folder)

    def start(self):
        options = f"-k {self.folder} -c listen_addresses=127.0.0.1 -p {self.port} -c fsync=on"
        self.run("pg_ctl", "-D", self.data, "-o", options, "-l", os.path.join(self.folder, "log"), "-w", "start")

    def stop(self):
        self.run("pg_ctl", "-D", self.data, "-m", "fast", "-w", "stop")

    def psql(self, database, sql):
        result = subprocess.run(
            [*self.as_user, os.path.join(POSTGRES_BIN, "psql"), "-h", self.folder, "-p", str(self.port), "-U", "gallery",
             "-d", database, "-At", "-c", sql], check=True, capture_output=True, text=True, cwd=self.folder)
        return result.stdout.strip()

    def new_database(self, name):
        self.run("createdb", "-h", self.folder, "-p", str(self.port), "-U", "gallery", name)
        return f"postgresql://gallery@127.0.0.1:{self.port}/{name}"

    def close(self):
        try:
            self.stop()
        finally:
            shutil.rmtree(self.folder, ignore_errors=True)
