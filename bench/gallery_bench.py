#!/usr/bin/env python3
"""The gallery's figures with wrk on loopback: 100,000 entries in SQLite, the list and a thumbnail
with 200 connections for 30 s each (p50 and p99, and that there were no errors), then publishing's
rate and latency (validation and both pictures included).

Usage: gallery_bench.py GALLERY_BINARY [SECONDS]
"""

import json
import os
import re
import shutil
import sqlite3
import subprocess
import sys
import tempfile

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "tests", "gallery"))
from gallery_harness import Gallery  # noqa: E402

ENTRIES = 100_000
TREE = "[Tree1]\r\n((var[0]*var[1])^(var[0]+var[1]));\r\n"


def fill(database, gallery):
    """Publishes one entry through the server, then copies it to 100,000 rows in one transaction,
    without their pictures (100,000 copies would take gigabytes): the thumbnail measured is the
    first entry's, which a lookup by number finds as fast among 100,000 as among a few."""
    first = gallery.publish("bench 0", TREE, "cube").json()
    with sqlite3.connect(database) as connection:
        connection.execute(
            "INSERT INTO entries (title, palette, parent, tree, session, token_hash, thumbnail, picture)"
            " SELECT 'bench ' || n.value, palette, CASE WHEN n.value % 3 = 0 THEN NULL ELSE n.value / 2 + 1 END,"
            " tree, session, token_hash, NULL, NULL"
            " FROM entries, (WITH RECURSIVE c(value) AS (SELECT 1 UNION ALL SELECT value + 1 FROM c"
            " WHERE value < ?) SELECT value FROM c) n WHERE entries.id = ?", (ENTRIES - 1, first["id"]))
        count = connection.execute("SELECT count(*) FROM entries").fetchone()[0]
    assert count == ENTRIES, count
    return first["id"]


def wrk(port, path, connections, seconds, script=None):
    command = ["wrk", "-t", "8", "-c", str(connections), "-d", f"{seconds}s", "--latency", "--timeout", "5s"]
    if script:
        command += ["-s", script]
    result = subprocess.run(command + [f"http://127.0.0.1:{port}{path}"], capture_output=True, text=True, check=True)
    text = result.stdout
    percentiles = dict(re.findall(r"^\s+(50|99)%\s+(\S+)", text, re.M))
    requests = re.search(r"Requests/sec:\s+(\S+)", text).group(1)
    errors = re.search(r"Socket errors:.*|Non-2xx or 3xx responses: \d+", text)
    return percentiles, requests, errors.group(0) if errors else "no errors"


def main():
    binary = sys.argv[1]
    seconds = int(sys.argv[2]) if len(sys.argv) > 2 else 30
    if shutil.which("wrk") is None:
        print("gallery bench: skipped, wrk is not installed (apt-get install wrk)")
        return
    with tempfile.TemporaryDirectory(prefix="gallery-bench-") as folder:
        database = os.path.join(folder, "gallery.db")
        gallery = Gallery(binary, "sqlite:" + database, "--publishes-per-minute", "1000000", folder=folder)
        try:
            first_id = fill(database, gallery)
            for label, path in (("list (24 newest)", "/api/entries?limit=24"),
                                ("list (100 before the middle)", f"/api/entries?limit=100&before={ENTRIES // 2}"),
                                ("thumbnail", f"/thumbs/{first_id}.png")):
                p, rate, errors = wrk(gallery.port, path, 200, seconds)
                print(f"gallery {label}, 200 connections, {seconds} s: p50 {p['50']}, p99 {p['99']}, "
                      f"{rate} requests/s, {errors}")
            script = os.path.join(folder, "publish.lua")
            body = json.dumps({"title": "bench", "tree": TREE, "palette": "bands"})
            with open(script, "w") as lua:
                lua.write(f'wrk.method = "POST"\nwrk.body = {json.dumps(body)}\n'
                          'wrk.headers["Content-Type"] = "application/json"\n')
            p, rate, errors = wrk(gallery.port, "/api/entries", 8, min(seconds, 10), script)
            print(f"gallery publish, 8 connections, {min(seconds, 10)} s: p50 {p['50']}, p99 {p['99']}, "
                  f"{rate} publishes/s, {errors}")
        finally:
            gallery.close()


if __name__ == "__main__":
    main()
