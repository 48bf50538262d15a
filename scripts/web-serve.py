#!/usr/bin/env python3
"""Serves the browser build: web-serve.py PORT FOLDER [--lan | --host ADDRESS] [-q].

On 127.0.0.1 by default; --lan listens on the machine's address in its local network (the one
its default route leaves by) and prints the page's URL with a QR code for a phone's camera.
A file's precompressed twin (FILE.gz, made by the build) goes to every browser that accepts
gzip. The page's file names carry no version, so every answer is revalidated (no-cache with an
ETag: an unchanged file costs a 304); the service worker keeps the page for offline play.
The page has no threads, so it needs no cross-origin isolation headers and plays from any
static host as from this one."""
import argparse
import email.utils
import functools
import http.server
import os
import shutil
import socket
import subprocess
import sys

TYPES = {
    ".html": "text/html; charset=utf-8",
    ".js": "text/javascript; charset=utf-8",
    ".wasm": "application/wasm",
    ".data": "application/octet-stream",
    ".webmanifest": "application/manifest+json",
    ".json": "application/json",
    ".png": "image/png",
    ".txt": "text/plain; charset=utf-8",
}


class Handler(http.server.SimpleHTTPRequestHandler):
    protocol_version = "HTTP/1.1"  # keep-alive: the page's files come over one connection
    quiet = False
    # The page's own files (the build lists them in .page-files); the build folder's other
    # files (CMake's cache, objects) stay private, on a LAN above all.
    page_files = None

    def send_head(self):
        path = self.translate_path(self.path)
        if os.path.isdir(path):
            if not self.path.split("?", 1)[0].endswith("/"):
                return super().send_head()  # the redirect to the folder's own URL
            path = os.path.join(path, "index.html")
        # No folder listings and no dot files: only the page's own files are served.
        name = os.path.relpath(path, self.directory).replace(os.sep, "/")
        if (not os.path.isfile(path) or any(part.startswith(".") for part in name.split("/"))
                or (self.page_files is not None and name not in self.page_files)):
            self.send_error(404, "File not found")
            return None
        kind = TYPES.get(os.path.splitext(path)[1], "application/octet-stream")
        served, encoding = path, None
        gzipped = path + ".gz"
        if self.accepts_gzip() and os.path.isfile(gzipped) and os.path.getmtime(gzipped) >= os.path.getmtime(path):
            served, encoding = gzipped, "gzip"
        stat = os.stat(served)
        tag = '"%x-%x%s"' % (stat.st_size, int(stat.st_mtime_ns // 1000), "-gz" if encoding else "")
        if tag in [t.strip() for t in self.headers.get("If-None-Match", "").split(",")]:
            self.send_response(304)
            self.caching_headers(tag)
            self.end_headers()
            return None
        file = open(served, "rb")
        self.send_response(200)
        self.send_header("Content-Type", kind)
        self.send_header("Content-Length", str(stat.st_size))
        if encoding:
            self.send_header("Content-Encoding", encoding)
        self.send_header("Last-Modified", email.utils.formatdate(stat.st_mtime, usegmt=True))
        self.caching_headers(tag)
        self.end_headers()
        return file

    def caching_headers(self, tag):
        self.send_header("ETag", tag)
        self.send_header("Cache-Control", "no-cache")
        self.send_header("Vary", "Accept-Encoding")

    def accepts_gzip(self):
        for item in self.headers.get("Accept-Encoding", "").split(","):
            name, _, params = item.strip().partition(";")
            if name.strip().lower() in ("gzip", "*") and params.replace(" ", "") != "q=0":
                return True
        return False

    def log_message(self, format, *args):
        if not self.quiet:
            super().log_message(format, *args)


def lan_address():
    """The address of the interface the default route leaves by (a UDP socket sends nothing)."""
    with socket.socket(socket.AF_INET, socket.SOCK_DGRAM) as probe:
        try:
            probe.connect(("192.0.2.1", 9))  # TEST-NET-1: never answered, only routed
            address = probe.getsockname()[0]
        except OSError:
            address = ""
    if not address or address.startswith("127."):
        sys.exit("web-serve: this machine has no network address besides loopback; connect it to the network first")
    return address


def print_qr(url):
    if shutil.which("qrencode") is None:
        print("(install qrencode for a QR code of the address)", flush=True)
        return
    subprocess.run(["qrencode", "-t", "ANSIUTF8", "-m", "2", url], check=False)


def main():
    parser = argparse.ArgumentParser(description="Serves the browser build.")
    parser.add_argument("port", type=int, nargs="?", default=8080, help="port (0: any free one)")
    parser.add_argument("folder", nargs="?", default="build/web")
    where = parser.add_mutually_exclusive_group()
    where.add_argument("--lan", action="store_true", help="listen on the machine's local network address")
    where.add_argument("--host", default="127.0.0.1", help="listen on this address (default 127.0.0.1)")
    parser.add_argument("-q", action="store_true", help="no line per request")
    options = parser.parse_args()
    if not os.path.isfile(os.path.join(options.folder, "index.html")):
        sys.exit(f"web-serve: {options.folder} holds no index.html")

    host = lan_address() if options.lan else options.host
    Handler.quiet = options.q
    listing = os.path.join(options.folder, ".page-files")
    if os.path.isfile(listing):
        with open(listing) as lines:
            Handler.page_files = {line.strip() for line in lines if line.strip()}
    server = http.server.ThreadingHTTPServer((host, options.port), functools.partial(Handler, directory=options.folder))
    url = f"http://{host}:{server.server_address[1]}/"
    print(f"serving {options.folder} on {url}", flush=True)
    if options.lan:
        print("open it on a phone in the same network, or scan:", flush=True)
        print_qr(url)
        sys.stdout.flush()
    try:
        server.serve_forever()
    except KeyboardInterrupt:
        pass


if __name__ == "__main__":
    main()
