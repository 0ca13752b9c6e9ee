#!/usr/bin/python3
"""Hostile MCP services on loopback for the MCP benchmark, run in a process of its own so that the memory the
client grows is measured apart from the server's. Every path answers the handshake as any service does; then
  POST /flood       tools/list and tools/call answer with `data:` lines of 64 KiB for ever, chunked, no blank
                    line between them, as fast as the socket takes them
  POST /fat-pages   tools/list in 100 pages, each a tool whose description is 1 MiB
  POST /keep-alive  tools/list and tools/call answer with a keep-alive comment every 100 ms, for ever
  POST /large-event tools/call answers with one notification of 100 MB in 100 data lines, then ends
Prints its port, then serves until it is ended."""
import json
import time
from http.server import BaseHTTPRequestHandler, ThreadingHTTPServer

FLOOD_LINE = ("data: " + json.dumps({"jsonrpc": "2.0", "method": "notifications/message",
                                     "params": {"level": "info", "data": "x" * (64 * 1024)}}) + "\n").encode()
MEGABYTE = "d" * (1 << 20)
LARGE_EVENT = (b'data: {"jsonrpc":"2.0","method":"notifications/message","params":{"data":[\n'
               + b"".join(b'data: "' + b"e" * (1 << 20) + b'",\n' for _ in range(99))
               + b'data: "e"]}}\n\n')


class Handler(BaseHTTPRequestHandler):
    protocol_version = "HTTP/1.1"

    def do_POST(self):
        message = json.loads(self.rfile.read(int(self.headers.get("Content-Length", "0"))) or b"{}")
        method = message.get("method")
        if method == "initialize":
            self.answer_json({"jsonrpc": "2.0", "id": message["id"],
                              "result": {"protocolVersion": "2025-06-18", "capabilities": {"tools": {}}}})
        elif "id" not in message:
            self.send_response(202)
            self.send_header("Content-Length", "0")
            self.end_headers()
        elif self.path == "/fat-pages":
            page = int((message.get("params") or {}).get("cursor", "0"))
            result = {"tools": [{"name": f"tool{page}", "description": MEGABYTE, "inputSchema": {"type": "object"}}]}
            if page + 1 < 100:
                result["nextCursor"] = str(page + 1)
            self.answer_json({"jsonrpc": "2.0", "id": message["id"], "result": result})
        elif self.path == "/large-event":
            self.send_response(200)
            self.send_header("Content-Type", "text/event-stream")
            self.send_header("Content-Length", str(len(LARGE_EVENT)))
            self.end_headers()
            self.wfile.write(LARGE_EVENT)
        else:
            self.answer_events(FLOOD_LINE if self.path == "/flood" else b": keep-alive\n\n",
                               0 if self.path == "/flood" else 0.1)

    def answer_json(self, message):
        body = json.dumps(message).encode()
        self.send_response(200)
        self.send_header("Content-Type", "application/json")
        self.send_header("Content-Length", str(len(body)))
        self.end_headers()
        self.wfile.write(body)

    def answer_events(self, piece, pause):
        self.send_response(200)
        self.send_header("Content-Type", "text/event-stream")
        self.send_header("Transfer-Encoding", "chunked")
        self.end_headers()
        chunk = b"%x\r\n" % len(piece) + piece + b"\r\n"
        try:
            while True:
                self.wfile.write(chunk)
                if pause:
                    self.wfile.flush()
                    time.sleep(pause)
        except (BrokenPipeError, ConnectionResetError):
            self.close_connection = True

    def log_message(self, *args):
        pass


server = ThreadingHTTPServer(("127.0.0.1", 0), Handler)
server.daemon_threads = True
print(server.server_port, flush=True)
server.serve_forever()
