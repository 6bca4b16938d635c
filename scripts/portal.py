#!/usr/bin/env python3
"""A demonstration portal on 127.0.0.1 for trying and testing the update.

The program reaches it as its HTTP proxy (http_proxy=http://127.0.0.1:PORT):
it asks for http://<portal host>/rss/fileNN.xml and gets the shipped feed NN
with today's date, and http://<portal host>/log/redirect.asp?url=... answers
with a page that names the target. Nothing is forwarded anywhere else.

  portal.py [--port N] [--data DIR] [--fail NN:STATUS ...] [--slow SECONDS]
            [--drop NN ...] [--cut NN ...] [--short NN ...] [--silent NN ...]
            [--log FILE] [--lifetime SECONDS]

It prints "port N" once it listens.
"""

import argparse
import datetime
import json
import pathlib
import re
import sys
import threading
import time
import urllib.parse
from http.server import BaseHTTPRequestHandler, ThreadingHTTPServer

FEED = re.compile(r"^/rss/file(\d\d)\.xml$")
DATE = re.compile(rb"<pubDate>\d{4}-\d{2}-\d{2}")


def parse_args():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--port", type=int, default=0)
    parser.add_argument("--data", default=str(pathlib.Path(__file__).resolve().parent.parent / "data"))
    parser.add_argument("--fail", action="append", default=[], metavar="NN:STATUS",
                        help="answer feed NN with an error status")
    parser.add_argument("--slow", type=float, default=0.0, help="wait this long before each answer")
    parser.add_argument("--drop", action="append", default=[], metavar="NN",
                        help="close the connection half way through feed NN")
    parser.add_argument("--cut", action="append", default=[], metavar="NN",
                        help="send feed NN in chunks and close the connection half way")
    parser.add_argument("--short", action="append", default=[], metavar="NN",
                        help="send feed NN without a length and close the connection half way")
    parser.add_argument("--silent", action="append", default=[], metavar="NN",
                        help="take the request for feed NN and never answer it")
    parser.add_argument("--log", help="append each request as a JSON line to this file")
    parser.add_argument("--lifetime", type=float, default=0.0, help="stop after this many seconds")
    return parser.parse_args()


def main():
    args = parse_args()
    failures = {int(n): int(s) for n, s in (f.split(":") for f in args.fail)}
    drops = {int(n) for n in args.drop}
    cuts = {int(n) for n in args.cut}
    shorts = {int(n) for n in args.short}
    silent = {int(n) for n in args.silent}
    stopping = threading.Event()
    db = pathlib.Path(args.data) / "db"
    log_lock = threading.Lock()

    class Portal(BaseHTTPRequestHandler):
        protocol_version = "HTTP/1.1"

        def log_message(self, *_):
            pass

        def record(self):
            if not args.log:
                return
            entry = {"method": self.command, "target": self.path,
                     "headers": {k.lower(): v for k, v in self.headers.items()}}
            with log_lock, open(args.log, "a", encoding="utf-8") as log:
                log.write(json.dumps(entry) + "\n")

        def answer(self, status, body, content_type="text/html; charset=gb2312"):
            self.send_response(status)
            self.send_header("Content-Type", content_type)
            self.send_header("Content-Length", str(len(body)))
            self.end_headers()
            self.wfile.write(body)

        def cut_short(self, header, part):
            """A 200 answer whose connection closes after `part` of the body."""
            self.send_response(200)
            self.send_header("Content-Type", "text/xml")
            self.send_header(*header)
            self.end_headers()
            self.wfile.write(part)
            self.wfile.flush()
            self.close_connection = True

        def do_GET(self):
            self.record()
            if args.slow:
                time.sleep(args.slow)
            path = urllib.parse.urlsplit(self.path).path
            query = urllib.parse.urlsplit(self.path).query
            feed = FEED.match(path)
            if feed:
                number = int(feed.group(1))
                if number in silent:
                    stopping.wait()
                    self.close_connection = True
                    return
                if number in failures:
                    status = failures[number]
                    self.answer(status, b"<html><body>error %d</body></html>" % status)
                    return
                source = db / ("FILE%02d.XML" % number)
                if not 1 <= number <= 15 or not source.exists():
                    self.answer(404, b"<html><body>not found</body></html>")
                    return
                today = datetime.date.today().isoformat().encode()
                body = DATE.sub(b"<pubDate>" + today, source.read_bytes())
                half = body[: len(body) // 2]
                if number in drops:
                    self.cut_short(("Content-Length", str(len(body))), half)
                    return
                if number in cuts:
                    self.cut_short(("Transfer-Encoding", "chunked"),
                                   b"%x\r\n%s\r\n" % (len(half), half))
                    return
                if number in shorts:
                    self.cut_short(("Connection", "close"), half)
                    return
                self.answer(200, body, "text/xml")
                return
            if path == "/log/redirect.asp":
                target = query.partition("url=")[2]
                page = ("<html><body><p>Rodavia 演示门户</p><p>%s</p></body></html>"
                        % target.replace("<", "&lt;"))
                self.answer(200, page.encode("gbk", "replace"))
                return
            self.answer(404, b"<html><body>not found</body></html>")

    class Server(ThreadingHTTPServer):
        def handle_error(self, request, client_address):
            # A client that hangs up early (an aborted update) is no news.
            if not isinstance(sys.exc_info()[1], ConnectionError):
                super().handle_error(request, client_address)

    server = Server(("127.0.0.1", args.port), Portal)
    server.daemon_threads = True
    print("port %d" % server.server_address[1], flush=True)
    if args.lifetime:
        threading.Timer(args.lifetime, server.shutdown).start()
    try:
        server.serve_forever()
    except KeyboardInterrupt:
        pass
    stopping.set()
    return 0


if __name__ == "__main__":
    sys.exit(main())
