#!/usr/bin/env python3
"""What the gallery keeps when things go wrong: kill -9 during a burst of publishes loses none that
were answered 201; on PostgreSQL, a database restart gives 503s and then service again without
restarting the gallery, and two gallery processes on one database serve the same entries; under a
process limit, where the system refuses every thread, the gallery still serves, one connection at a
time.

Usage: durability_test.py GALLERY_BINARY sqlite|postgresql
"""

import concurrent.futures
import http.client
import os
import shutil
import subprocess
import sys
import tempfile
import threading
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from gallery_harness import Gallery, Postgres, skip, wait_for  # noqa: E402


def tree(n):
    return f"[Tree1]\r\n((var[0]*{n})^var[1]);\r\n"


def kill_during_burst(binary, database, folder):
    gallery = Gallery(binary, database, "--publishes-per-minute", "100000", folder=folder)
    acknowledged = {}
    refused = []
    lock = threading.Lock()
    stop = threading.Event()

    def publisher(worker):
        n = 0
        while not stop.is_set():
            title = f"burst {worker}-{n}"
            n += 1
            try:
                answer = gallery.publish(title, tree(worker * 100000 + n))
            except (OSError, http.client.HTTPException):
                if stop.is_set():
                    return  # The server is gone; this request was never answered.
                raise
            with lock:
                if answer.status == 201:
                    acknowledged[answer.json()["id"]] = (title, tree(worker * 100000 + n))
                else:
                    refused.append((answer.status, answer.body))

    with concurrent.futures.ThreadPoolExecutor(8) as pool:
        publishers = [pool.submit(publisher, worker) for worker in range(8)]
        try:
            wait_for(lambda: len(acknowledged) >= 150 or refused or any(p.done() for p in publishers),
                     "150 acknowledged publishes", 120)
        finally:
            stop.set()
            gallery.kill()
    gallery.close()
    assert not refused, f"publishes refused during the burst: {refused[:3]}"
    for finished in publishers:
        finished.result()
    assert len(acknowledged) >= 150, len(acknowledged)

    again = Gallery(binary, database, folder=folder)
    try:
        for entry_id, (title, text) in sorted(acknowledged.items()):
            answer = again.request("GET", f"/api/entries/{entry_id}")
            assert answer.status == 200, f"entry {entry_id} ({title}) was answered 201 and then lost"
            entry = answer.json()
            assert (entry["title"], entry["tree"]) == (title, text), f"entry {entry_id} changed: {entry['title']}"
            assert again.request("GET", f"/thumbs/{entry_id}.png").status == 200, entry_id
    finally:
        again.close()
    print(f"kill -9 after {len(acknowledged)} acknowledged publishes: none lost")


def restart_database(binary, postgres, folder):
    gallery = Gallery(binary, postgres.url, folder=folder)
    try:
        first = gallery.publish("before the restart", tree(1))
        assert first.status == 201, first.body
        postgres.stop()
        for path in ("/healthz", "/api/entries", f"/api/entries/{first.json()['id']}", "/gallery"):
            answer = gallery.request("GET", path)
            assert answer.status == 503, f"{path} answered {answer.status} with the database down"
            if path.startswith("/api"):
                assert answer.json()["error"], path
        assert gallery.publish("while down", tree(2)).status == 503
        postgres.start()
        wait_for(lambda: gallery.request("GET", "/healthz").status == 200, "the gallery to see the database again")
        assert gallery.request("GET", f"/api/entries/{first.json()['id']}").status == 200
        assert gallery.publish("after the restart", tree(3)).status == 201
        assert gallery.process.poll() is None
    finally:
        gallery.close()
    print("a PostgreSQL restart gave 503s and then service again")


def two_processes(binary, database, folder, postgres=None):
    # Started at once on an empty database: one migrates, the other waits for it.
    first, second = Gallery(binary, database, folder=folder), Gallery(binary, database, folder=folder)
    try:
        # The second has read (and kept its statements) before the first publishes, and must not
        # answer from what it read then.
        assert second.request("GET", "/api/entries").json()["entries"] == []
        entry = first.publish("published on one", tree(4)).json()
        listed = second.request("GET", "/api/entries").json()["entries"]
        assert [e["title"] for e in listed] == ["published on one"], listed
        child = second.publish("continued on the other", tree(5), parent=entry["id"])
        assert child.status == 201, child.body
        assert first.request("GET", f"/api/entries/{entry['id']}").json()["childIds"] == [child.json()["id"]]
        removed = second.request("DELETE", f"/api/entries/{entry['id']}",
                                 headers={"Authorization": "Bearer " + entry["deleteToken"]})
        assert removed.status == 204
        assert first.request("GET", f"/api/entries/{entry['id']}").status == 404
        assert [e["title"] for e in first.request("GET", "/api/entries").json()["entries"]] == \
            ["continued on the other"]
        if postgres:
            assert int(postgres.psql("shared", "SELECT version FROM schema_version")) == 2
            assert postgres.psql("shared", "SELECT count(*) FROM schema_version") == "1"
    finally:
        first.close()
        second.close()
    print("two gallery processes served the same entries")


def process_limited(folder):
    """A launcher that runs a command with no room for another thread of its user; root is exempt
    from the limit, so as root it runs as the user nobody. None when the limit does not hold here."""
    for tool in ("prlimit", "setpriv"):
        if shutil.which(tool) is None:
            skip(f"{tool} (util-linux) is not installed")
    launcher = ["prlimit", "--nproc=1"]
    if os.getuid() == 0:
        os.chmod(folder, 0o777)
        launcher = ["setpriv", "--reuid=65534", "--regid=65534", "--clear-groups", *launcher]
    probe = subprocess.run([*launcher, "sh", "-c", "sleep 0 & wait"], stderr=subprocess.DEVNULL)
    return launcher if probe.returncode != 0 else None


def serve_without_threads(binary, folder):
    launcher = process_limited(folder)
    if launcher is None:
        skip("a process limit does not hold here")
    # The user nobody may not reach the build's folder (a clone in a folder of mode 0700): a copy
    # of the gallery in the test's folder is run instead.
    copy = shutil.copy(binary, os.path.join(folder, "gallery"))
    gallery = Gallery(copy, "sqlite:" + os.path.join(folder, "limited.db"), folder=folder, launcher=launcher)
    try:
        root = gallery.publish("under a limit", tree(1))
        assert root.status == 201, f"publish: {root.status} {root.body!r}"
        parent = root.json()["id"]
        child = gallery.publish("its child", tree(2), parent=parent)
        assert child.status == 201, f"publish of a child: {child.status} {child.body!r}"
        listed = [entry["id"] for entry in gallery.request("GET", "/api/entries").json()["entries"]]
        assert listed == [child.json()["id"], parent], f"listed {listed}"
        thumbnail = gallery.request("GET", f"/thumbs/{parent}.png")
        assert thumbnail.status == 200 and thumbnail.body.startswith(b"\x89PNG"), f"thumbnail: {thumbnail.status}"
        assert "no thread to wait for SIGTERM" in gallery.output(), gallery.output()
    finally:
        gallery.close()
    print("under a process limit the gallery published, listed and drew its pictures")


def main():
    binary, backend = sys.argv[1], sys.argv[2]
    with tempfile.TemporaryDirectory(prefix="gallery-durability-") as folder:
        if backend == "sqlite":
            kill_during_burst(binary, "sqlite:" + os.path.join(folder, "gallery.db"), folder)
            two_processes(binary, "sqlite:" + os.path.join(folder, "shared.db"), folder)
            serve_without_threads(binary, folder)
            return
        postgres = Postgres()
        try:
            kill_during_burst(binary, postgres.url, folder)
            restart_database(binary, postgres, folder)
            two_processes(binary, postgres.new_database("shared"), folder, postgres)
        finally:
            postgres.close()


if __name__ == "__main__":
    main()
