// The MCP tool service the peer scripts share: a server with four tools, mounted on an express path.
import { randomUUID } from 'node:crypto';
import { McpServer } from '@modelcontextprotocol/sdk/server/mcp.js';
import { StreamableHTTPServerTransport } from '@modelcontextprotocol/sdk/server/streamableHttp.js';
import { isInitializeRequest } from '@modelcontextprotocol/sdk/types.js';
import { z } from 'zod';

export function toolServer() {
  const server = new McpServer({ name: 'peer', version: '1.0.0' });
  server.registerTool('echo', { description: 'Echoes its text back.', inputSchema: { text: z.string() } },
    async ({ text }) => ({ content: [{ type: 'text', text: `echo: ${text}` }] }));
  server.registerTool('fail', { description: 'Always fails.' },
    async () => ({ isError: true, content: [{ type: 'text', text: 'permission denied: the project is archived' }] }));
  server.registerTool('picture', { description: 'Returns only an image.' },
    async () => ({ content: [{ type: 'image', data: 'iVBORw0KGgo=', mimeType: 'image/png' }] }));
  server.registerTool('large', { description: 'Returns 20 KB of text.' },
    async () => ({ content: [{ type: 'text', text: 'é'.repeat(10240) }] }));
  return server;
}

// One transport and server per session; without sessions, a fresh pair for every request.
export function mount(app, path, makeServer, options, ...middleware) {
  const sessions = new Map();
  app.post(path, ...middleware, async (req, res) => {
    let transport = sessions.get(req.headers['mcp-session-id']);
    if (!transport) {
      if (options.sessions && !isInitializeRequest(req.body)) {
        res.status(404).json({ jsonrpc: '2.0', error: { code: -32001, message: 'Session not found' }, id: null });
        return;
      }
      transport = new StreamableHTTPServerTransport({
        sessionIdGenerator: options.sessions ? () => randomUUID() : undefined,
        enableJsonResponse: options.json,
        onsessioninitialized: (id) => sessions.set(id, transport),
      });
      await makeServer().connect(transport);
    }
    await transport.handleRequest(req, res, req.body);
  });
}

