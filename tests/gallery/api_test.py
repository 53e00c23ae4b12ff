#!/usr/bin/env python3
"""The gallery's HTTP API, run against the real server on loopback, on SQLite or on PostgreSQL.

Usage: api_test.py GALLERY_BINARY sqlite|postgresql ZORVANE_BINARY
"""

import base64
import os
import re
import socket
import struct
import sqlite3
import subprocess
import sys
import tempfile
import threading
import zlib

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from gallery_harness import Gallery, Postgres, accept_queue, wait_for  # noqa: E402

TREE = "[Tree1]\r\n((var[0]*var[1])^(var[0]+var[1]));\r\n"
CHILD_TREE = "[Tree2]\r\n((var[0]*var[1])&(var[0]-var[1]));\r\n"
HEX64 = re.compile(r"^[0-9a-f]{64}$")


def png_size(data):
    assert data[:8] == b"\x89PNG\r\n\x1a\n", "not a PNG"
    assert data[12:16] == b"IHDR"
    return struct.unpack(">II", data[16:24])


def expect_error(answer, status, label):
    assert answer.status == status, f"{label}: status {answer.status}, not {status}: {answer.body[:200]!r}"
    assert answer.header("content-type").startswith("application/json"), f"{label}: {answer.header('content-type')}"
    error = answer.json().get("error")
    assert isinstance(error, str) and error, f"{label}: no error text in {answer.body[:200]!r}"
    return error


def published(answer, label):
    assert answer.status == 201, f"{label}: status {answer.status}: {answer.body[:300]!r}"
    body = answer.json()
    assert set(body) == {"id", "url", "deleteToken"}, f"{label}: {body}"
    assert body["url"] == f"/entries/{body['id']}", f"{label}: {body}"
    assert HEX64.match(body["deleteToken"]), f"{label}: {body['deleteToken']}"
    return body


def test_publish_read_and_lineage(gallery):
    root = published(gallery.publish("root", TREE, "cube"), "root")
    child = published(gallery.publish("child", CHILD_TREE, "bands", parent=root["id"]), "child")
    grandchild = published(gallery.publish("grandchild", TREE, parent=child["id"]), "grandchild")

    detail = gallery.request("GET", f"/api/entries/{grandchild['id']}").json()
    assert detail["ancestors"] == [child["id"], root["id"]], detail["ancestors"]
    assert detail["tree"] == TREE and detail["session"] is None and detail["palette"] == "grey"
    assert re.match(r"^\d{4}-\d\d-\d\dT\d\d:\d\d:\d\dZ$", detail["created"]), detail["created"]
    root_detail = gallery.request("GET", f"/api/entries/{root['id']}").json()
    assert root_detail["children"] == 1 and root_detail["childIds"] == [child["id"]], root_detail
    assert root_detail["ancestors"] == [] and root_detail["parent"] is None

    listed = gallery.request("GET", "/api/entries?limit=2").json()
    assert [e["id"] for e in listed["entries"]] == [grandchild["id"], child["id"]], listed
    assert listed["next"] == child["id"], listed
    summary = listed["entries"][1]
    assert set(summary) == {"id", "title", "palette", "parent", "children", "created"}, summary
    assert (summary["title"], summary["palette"], summary["parent"], summary["children"]) == \
        ("child", "bands", root["id"], 1), summary
    rest = gallery.request("GET", f"/api/entries?limit=2&before={listed['next']}").json()
    assert rest["entries"][0]["id"] == root["id"], rest

    for kind, size in (("thumbs", (256, 192)), ("pictures", (640, 480))):
        answer = gallery.request("GET", f"/{kind}/{root['id']}.png")
        assert answer.status == 200 and answer.header("content-type") == "image/png", kind
        assert png_size(answer.body) == size, kind
        assert "immutable" in answer.header("cache-control"), answer.header("cache-control")
        expect_error(gallery.request("GET", f"/{kind}/999999.png"), 404, f"{kind} of no entry")
    tree_file = gallery.request("GET", f"/api/entries/{child['id']}/tree.pt")
    assert tree_file.status == 200 and tree_file.body.decode() == CHILD_TREE
    return root, child, grandchild


def test_delete(gallery, root, child, grandchild):
    path = f"/api/entries/{child['id']}"
    expect_error(gallery.request("DELETE", path), 401, "no token")
    expect_error(gallery.request("DELETE", path, headers={"Authorization": "Bearer " + root["deleteToken"]}), 403,
                 "another entry's token")
    expect_error(gallery.request("DELETE", path, headers={"Authorization": "Bearer x'; DELETE FROM entries; --"}), 403,
                 "an injected token")
    answer = gallery.request("DELETE", path, headers={"Authorization": "Bearer " + child["deleteToken"]})
    assert answer.status == 204, answer.body
    expect_error(gallery.request("DELETE", path, headers={"Authorization": "Bearer " + child["deleteToken"]}), 404,
                 "removed twice")
    assert "removed" in expect_error(gallery.request("GET", path), 404, "a removed entry")
    expect_error(gallery.request("GET", f"/thumbs/{child['id']}.png"), 404, "a removed entry's thumbnail")
    detail = gallery.request("GET", f"/api/entries/{grandchild['id']}").json()
    assert detail["ancestors"] == [child["id"], root["id"]] and detail["removedAncestors"] == [child["id"]], detail
    assert gallery.request("GET", f"/api/entries/{root['id']}").json()["childIds"] == []
    listed = [e["id"] for e in gallery.request("GET", "/api/entries?limit=100").json()["entries"]]
    assert child["id"] not in listed and grandchild["id"] in listed, listed
    page = gallery.request("GET", f"/entries/{grandchild['id']}").body.decode()
    assert f"{child['id']} (removed)" in page, page
    return child


def test_errors(gallery, root, removed):
    """Every answer to a request that a client got wrong: its status, and JSON that says why."""
    long_tree = "[Tree1]\r\n(" + "--" * 33000 + "var[0]);\r\n"
    cases = [
        ("not JSON", b"{title", 400),
        ("not an object", b"[1, 2]", 400),
        ("no title", {"tree": TREE, "palette": "grey"}, 400),
        ("a number as title", {"title": 5, "tree": TREE, "palette": "grey"}, 400),
        ("an empty title", {"title": "   ", "tree": TREE, "palette": "grey"}, 400),
        ("a control character", {"title": "a\nb", "tree": TREE, "palette": "grey"}, 400),
        ("81 characters", {"title": "é" * 81, "tree": TREE, "palette": "grey"}, 413),
        ("no tree", {"title": "t", "palette": "grey"}, 400),
        ("a tree that does not read", {"title": "t", "tree": "[Tree1]\r\n(var[0]+);\r\n", "palette": "grey"}, 400),
        ("a tree over 64 KB", {"title": "t", "tree": long_tree, "palette": "grey"}, 413),
        ("a session over 256 KB", {"title": "t", "tree": TREE, "palette": "grey", "session": "k" * 262145}, 413),
        ("a body over 512 KB", {"title": "t", "tree": TREE, "palette": "grey", "pad": "p" * 530000}, 413),
        ("an unknown palette", {"title": "t", "tree": TREE, "palette": "purple"}, 400),
        ("no palette", {"title": "t", "tree": TREE}, 400),
        ("an unknown field", {"title": "t", "tree": TREE, "palette": "grey", "author": "me"}, 400),
        ("a parent that is text", {"title": "t", "tree": TREE, "palette": "grey", "parent": "1"}, 400),
        ("a negative parent", {"title": "t", "tree": TREE, "palette": "grey", "parent": -1}, 400),
        ("a parent too large", {"title": "t", "tree": TREE, "palette": "grey", "parent": 2 ** 64}, 400),
        ("no such parent", {"title": "t", "tree": TREE, "palette": "grey", "parent": 987654}, 400),
        ("a removed parent", {"title": "t", "tree": TREE, "palette": "grey", "parent": removed["id"]}, 400),
    ]
    before = len(gallery.request("GET", "/api/entries?limit=100").json()["entries"])
    for label, body, status in cases:
        expect_error(gallery.request("POST", "/api/entries", body), status, label)
    after = len(gallery.request("GET", "/api/entries?limit=100").json()["entries"])
    assert after == before, f"{after - before} refused publishes were stored"

    reads = [
        ("limit 0", "/api/entries?limit=0", 400),
        ("limit 101", "/api/entries?limit=101", 400),
        ("limit text", "/api/entries?limit=ten", 400),
        ("before text", "/api/entries?before=1%20OR%20true", 400),
        ("an unknown order", "/api/entries?order=random", 400),
        ("no such entry", "/api/entries/424242", 404),
        ("entry 0", "/api/entries/0", 404),
        ("an entry number too large", "/api/entries/99999999999999999999", 404),
        ("an entry that is text", "/api/entries/1;DROP", 404),
        ("no such path", "/api/nothing", 404),
    ]
    for label, path, status in reads:
        expect_error(gallery.request("GET", path), status, label)
    expect_error(gallery.request("PUT", f"/api/entries/{root['id']}", b"{}"), 404, "PUT")

    # At the bounds, not past them.
    published(gallery.publish("é" * 80, TREE), "80 characters")
    largest = "[Tree1]\r\n(" + "--" * ((65536 - 20) // 2) + "var[0]);\r\n"
    assert len(largest) <= 65536
    published(gallery.publish("largest tree", largest), "a 64 KB tree")


def test_text_stays_text(gallery):
    script = "<script>alert(1)</script>"
    injected = "x'); DROP TABLE entries; --"
    first = published(gallery.publish(script, TREE), "a script title")
    second = published(gallery.publish(injected, TREE, parent=first["id"]), "an injected title")
    assert gallery.request("GET", f"/api/entries/{second['id']}").json()["title"] == injected
    assert gallery.request("GET", f"/api/entries/{first['id']}").json()["title"] == script
    for path in ("/gallery", f"/entries/{first['id']}", f"/entries/{second['id']}"):
        answer = gallery.request("GET", path)
        page = answer.body.decode()
        assert answer.status == 200, path
        assert "<script" not in page, f"{path} holds a script element"
        policy = answer.header("content-security-policy")
        assert "script-src 'self'" in policy and "unsafe-inline" not in policy, policy
    assert "&lt;script&gt;alert(1)&lt;/script&gt;" in gallery.request("GET", f"/entries/{first['id']}").body.decode()
    assert "x&#39;); DROP TABLE entries; --" in gallery.request("GET", "/gallery").body.decode()


def test_pages(gallery):
    ids = [published(gallery.publish(f"page {n}", TREE), f"page {n}")["id"] for n in range(3)]
    continued = published(gallery.publish("often continued", TREE), "often continued")["id"]
    for n in range(2):
        published(gallery.publish(f"continuation {n}", CHILD_TREE, parent=ids[0]), "continuation")
    newest = gallery.request("GET", "/gallery?limit=3").body.decode()
    shown = [int(i) for i in re.findall(r'id="entry-(\d+)"', newest)]
    assert shown == sorted(shown, reverse=True) and len(shown) == 3, shown
    assert f'href="/gallery?before={shown[-1]}"' in newest, "no next page"
    most = gallery.request("GET", "/gallery?order=continued&limit=5").body.decode()
    assert re.findall(r'id="entry-(\d+)"', most)[0] == str(ids[0]), "the most continued entry is not first"
    entry = gallery.request("GET", f"/entries/{ids[0]}").body.decode()
    assert entry.count('class="thumb"') == 1 + 2 + 0 + 0 + 0 or "Continued as" in entry
    assert "Download PNG" in entry and f'/pictures/{ids[0]}.png' in entry
    assert gallery.request("GET", "/gallery.css").status == 200
    assert gallery.request("GET", "/entries/777777").status == 404
    assert continued


def recorded_session(zorvane, folder, keys):
    """The journal and the tree file of the program run on piped keys with --record."""
    run = tempfile.mkdtemp(dir=folder)
    environment = {k: v for k, v in os.environ.items() if k not in ("DISPLAY", "WAYLAND_DISPLAY")}
    subprocess.run([os.path.abspath(zorvane), "--record", "session.journal"], input=keys, cwd=run, env=environment,
                   stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, timeout=120)
    with open(os.path.join(run, "session.journal"), "rb") as journal:
        session = base64.b64encode(journal.read()).decode()
    tree_path = os.path.join(run, "OutPut.pt")
    tree = open(tree_path, newline="").read() if os.path.exists(tree_path) else None
    return session, tree


def test_sessions(gallery, zorvane, folder):
    """A session is published only when it replays to the tree published."""
    session, tree = recorded_session(zorvane, folder, b" gwq")
    assert tree and tree.startswith("[Tree"), tree
    entry = published(gallery.publish("with its session", tree, session=session), "a true session")
    stored = gallery.request("GET", f"/api/entries/{entry['id']}").json()
    assert (stored["session"], stored["tree"]) == (session, tree)
    # Bred once more and written again: the last tree file written is the one that counts.
    bred, bred_tree = recorded_session(zorvane, folder, b" gmgwq")
    assert bred_tree and bred_tree != tree
    published(gallery.publish("bred", bred_tree, session=bred), "a session that wrote twice")
    nothing_written, _ = recorded_session(zorvane, folder, b" gq")
    damaged = bytearray(base64.b64decode(session))
    damaged[-6] ^= 0x20
    cases = [
        ("another tree", {"session": session, "tree": TREE}, "not the tree"),
        ("an older tree of the session", {"session": bred, "tree": tree}, "not the tree"),
        ("no tree file written", {"session": nothing_written, "tree": tree}, "no tree file"),
        ("a damaged journal", {"session": base64.b64encode(bytes(damaged)).decode(), "tree": tree}, "session: "),
        ("not Base64", {"session": "not a journal", "tree": tree}, "Base64"),
    ]
    for label, fields, words in cases:
        error = expect_error(gallery.publish("lies", fields["tree"], session=fields["session"]), 400, label)
        assert words in error, f"{label}: {error}"


def test_address_taken(binary, gallery, database):
    """A second gallery on the address of a running one does not share it: it ends with status 1."""
    second = subprocess.run([os.path.abspath(binary), "--listen", f"127.0.0.1:{gallery.port}", "--database", database],
                            capture_output=True, text=True, timeout=60)
    assert second.returncode == 1 and "cannot listen" in second.stderr, (second.returncode, second.stderr)


def test_sigterm_answers_the_request_in_flight(gallery):
    body = b'{"title": "in flight", "tree": "[Tree1]\\r\\n(var[0]);\\r\\n", "palette": "grey"}'
    with socket.create_connection(("127.0.0.1", gallery.port)) as connection:
        connection.sendall(b"POST /api/entries HTTP/1.1\r\nHost: t\r\nContent-Type: application/json\r\n"
                           b"Content-Length: " + str(len(body)).encode() + b"\r\n\r\n" + body[:10])
        wait_for(lambda: accept_queue(gallery.port) == 0, "the gallery to accept the connection")
        gallery.process.send_signal(15)
        # It has taken the signal once it listens no more; the request in flight keeps it running.
        wait_for(lambda: accept_queue(gallery.port) is None, "the gallery to stop listening after SIGTERM")
        assert gallery.process.poll() is None, "the gallery ended before answering the request in flight"
        connection.sendall(body[10:])
        answer = connection.recv(65536).decode()
    assert answer.startswith("HTTP/1.1 201"), answer
    assert gallery.process.wait(timeout=30) == 0, gallery.output()


def test_rate_limit(binary, database, folder):
    gallery = Gallery(binary, database, "--publishes-per-minute", "3", folder=folder)
    try:
        for n in range(3):
            published(gallery.publish(f"rated {n}", TREE), f"publish {n}")
        assert gallery.request("GET", "/api/entries").status == 200, "reading is not rate limited"
        answer = gallery.request("POST", "/api/entries", {"title": "one more", "tree": TREE, "palette": "grey"})
        expect_error(answer, 429, "the fourth publish in a minute")
        assert answer.header("retry-after")
    finally:
        gallery.close()


def test_connection_limit(binary, database, folder):
    gallery = Gallery(binary, database, "--connections", "2", folder=folder)
    idle = []
    try:
        # Two are served (and wait for their requests), two wait for a thread; the next is refused.
        for _ in range(4):
            idle.append(socket.create_connection(("127.0.0.1", gallery.port)))
        wait_for(lambda: accept_queue(gallery.port) == 0, "the gallery to accept the four connections")
        expect_error(gallery.request("GET", "/healthz"), 503, "a connection past the limit")
        for connection in idle:
            connection.close()
        idle.clear()
        wait_for(lambda: gallery.request("GET", "/healthz").status == 200, "the gallery to serve again")
    finally:
        for connection in idle:
            connection.close()
        gallery.close()


def test_static_page(binary, database, folder, zorvane):
    page = os.path.join(folder, "page")
    os.makedirs(page, exist_ok=True)
    with open(os.path.join(page, "index.html"), "w") as index:
        index.write("<!DOCTYPE html><title>the page</title>")
    with open(os.path.join(page, ".hidden"), "w") as hidden:
        hidden.write("hidden")
    with open(os.path.join(folder, "secret.txt"), "w") as secret:
        secret.write("secret")
    gallery = Gallery(binary, database, "--page", page, folder=folder)
    try:
        index = gallery.request("GET", "/")
        assert index.status == 200 and b"the page" in index.body and index.header("content-type").startswith("text/html")
        for path in ("/../secret.txt", "/%2e%2e/secret.txt", "/..%2fsecret.txt", "/.hidden", "//etc/passwd",
                     "/%2Fetc%2Fpasswd", "/missing.js", "/a/../../secret.txt"):
            answer = gallery.request("GET", path)
            assert answer.status == 404 and b"secret" not in answer.body and b"root:" not in answer.body, path
        entry = published(gallery.publish("served", TREE), "with a page")
        assert "Continue breeding" not in gallery.request("GET", f"/entries/{entry['id']}").body.decode(), \
            "an entry without its session offers to continue it"
        # With its session, the entry continues in the page: its link replays the journal there.
        session, tree = recorded_session(zorvane, folder, b" gwq")
        entry = published(gallery.publish("continued", tree, session=session), "with a session")
        page_html = gallery.request("GET", f"/entries/{entry['id']}").body.decode()
        found = re.search(r'class="continue" href="/\?parent=(\d+)#session=([A-Za-z0-9_-]+)"', page_html)
        assert found and int(found.group(1)) == entry["id"], page_html
        code = found.group(2)
        journal = zlib.decompress(base64.urlsafe_b64decode(code + "=" * (-len(code) % 4)), wbits=-15)
        assert journal == base64.b64decode(session), "the continue link does not hold the entry's session"
    finally:
        gallery.close()


def schema_version(backend, database, postgres):
    if backend == "sqlite":
        with sqlite3.connect(database[len("sqlite:"):]) as connection:
            return connection.execute("SELECT version FROM schema_version").fetchone()[0]
    return int(postgres.psql(database.rsplit("/", 1)[1], "SELECT version FROM schema_version"))


def run_sql(backend, database, postgres, sql):
    if backend == "sqlite":
        with sqlite3.connect(database[len("sqlite:"):]) as connection:
            connection.executescript(sql)
    else:
        postgres.psql(database.rsplit("/", 1)[1], sql)


def test_migration_from_version_1(binary, backend, database, postgres, folder, root):
    """A database as version 1 left it (the parent's index without the removed flag) is brought to
    version 2 when a gallery starts on it, its entries kept."""
    run_sql(backend, database, postgres, "DROP INDEX entries_children; CREATE INDEX entries_parent ON entries(parent);"
            " UPDATE schema_version SET version = 1;")
    gallery = Gallery(binary, database, folder=folder)
    try:
        answer = gallery.request("GET", f"/api/entries/{root['id']}")
        assert answer.status == 200 and answer.json()["title"] == "root", f"after the migration: {answer.status}"
    finally:
        gallery.close()
    assert schema_version(backend, database, postgres) == 2
    if backend == "sqlite":
        with sqlite3.connect(database[len("sqlite:"):]) as connection:
            names = [row[0] for row in connection.execute(
                "SELECT name FROM sqlite_master WHERE type = 'index' AND tbl_name = 'entries' AND sql IS NOT NULL")]
    else:
        names = postgres.psql(database.rsplit("/", 1)[1], "SELECT indexname FROM pg_indexes"
                              " WHERE tablename = 'entries' AND indexname <> 'entries_pkey'").split()
    assert names == ["entries_children"], f"the indexes after the migration: {names}"


def main():
    binary, backend, zorvane = sys.argv[1], sys.argv[2], sys.argv[3]
    with tempfile.TemporaryDirectory(prefix="gallery-api-") as folder:
        postgres = Postgres() if backend == "postgresql" else None
        try:
            database = postgres.url if postgres else "sqlite:" + os.path.join(folder, "gallery.db")
            gallery = Gallery(binary, database, "--publishes-per-minute", "1000", folder=folder)
            try:
                assert gallery.request("GET", "/healthz").status == 200
                root, child, grandchild = test_publish_read_and_lineage(gallery)
                removed = test_delete(gallery, root, child, grandchild)
                test_errors(gallery, root, removed)
                test_text_stays_text(gallery)
                test_pages(gallery)
                test_sessions(gallery, zorvane, folder)
                test_address_taken(binary, gallery, database)
                test_sigterm_answers_the_request_in_flight(gallery)
            finally:
                gallery.close()
            assert schema_version(backend, database, postgres) == 2
            # Started again on the same database: nothing to migrate, everything still there.
            again = Gallery(binary, database, folder=folder)
            try:
                assert again.request("GET", f"/api/entries/{root['id']}").json()["title"] == "root"
            finally:
                again.close()
            test_migration_from_version_1(binary, backend, database, postgres, folder, root)
            test_rate_limit(binary, database, folder)
            test_connection_limit(binary, database, folder)
            test_static_page(binary, database, folder, zorvane)
        finally:
            if postgres:
                postgres.close()
    print(f"the API table passed on {backend}")


if __name__ == "__main__":
    main()
