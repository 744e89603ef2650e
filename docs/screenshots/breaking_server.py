"""Serves a folder on 127.0.0.1 like http.server, except for the files whose name holds
"Breaking": their length comes a second late (so that the other setups go first), their first
answer breaks off halfway, and the request that resumes them waits a minute before it answers, so
that a photograph finds Torvane resuming the transfer.

    python3 breaking_server.py FOLDER PORT
"""
import functools
import http.server
import os
import sys
import time


class BreakingHandler(http.server.SimpleHTTPRequestHandler):
    def send_head(self):
        path = self.translate_path(self.path)
        if "Breaking" not in os.path.basename(path):
            return super().send_head()
        if self.command != "GET":
            time.sleep(1)
            return super().send_head()
        size = os.path.getsize(path)
        if self.headers.get("Range"):
            time.sleep(60)
            return None
        self.send_response(200)
        self.send_header("Content-Type", "application/octet-stream")
        self.send_header("Content-Length", str(size))
        self.send_header("ETag", '"breaking-1"')
        self.end_headers()
        with open(path, "rb") as source:
            self.wfile.write(source.read(size // 2))
        self.wfile.flush()
        self.close_connection = True
        self.connection.shutdown(2)
        return None

    def log_message(self, *args):
        pass


folder, port = sys.argv[1], int(sys.argv[2])
handler = functools.partial(BreakingHandler, directory=folder)
http.server.ThreadingHTTPServer(("127.0.0.1", port), handler).serve_forever()
