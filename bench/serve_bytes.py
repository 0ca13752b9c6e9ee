#!/usr/bin/python3
"""A loopback file server for the download benchmark, run in a process of its own so that the memory the
client grows is measured apart from the server's. GET /<n> answers n bytes (with their Content-Length),
written in 1 MiB pieces of one buffer as fast as the socket takes them. Prints its port, then serves until
it is ended."""
from http.server import BaseHTTPRequestHandler, HTTPServer

PIECE = memoryview(b"m" * (1 << 20))


class Handler(BaseHTTPRequestHandler):
    protocol_version = "HTTP/1.1"

    def do_GET(self):
        size = int(self.path.lstrip("/"))
        self.send_response(200)
        self.send_header("Content-Type", "application/octet-stream")
        self.send_header("Content-Length", str(size))
        self.end_headers()
        left = size
        while left > 0:
            piece = PIECE[:min(left, len(PIECE))]
            self.wfile.write(piece)
            left -= len(piece)

    def log_message(self, *args):
        pass


server = HTTPServer(("127.0.0.1", 0), Handler)
print(server.server_port, flush=True)
server.serve_forever()
