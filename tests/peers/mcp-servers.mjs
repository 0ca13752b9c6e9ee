// MCP services built with the official TypeScript SDK, for Ovri's MCP client tests (tests/mcp). Serves on a
// loopback port, prints "port <n>" once listening and runs until its standard input closes.
//   /json        sessions, every reply one JSON document
//   /events      sessions, every reply an event stream
//   /stateless   no sessions, event streams
//   /paged       low-level server whose tools/list comes in three pages
//   /looping     tools/list hands out the cursor it was given, for ever
//   /endless     tools/list hands out a new cursor on every page, for ever
//   /rpc-error   tools/call answers with a JSON-RPC error object
//   /bearer      sessions behind requireBearerAuth: only "good-token" is let in
//   /failing     plain HTTP 500;  /garbage  a 200 whose body is not JSON
// Hostile services, by hand: the handshake as any service answers it, then
//   /fat-pages   tools/list in 100 pages, each a tool whose description is 1 MB
//   /keep-alive  tools/list and tools/call answer with keep-alive comments only, for ever
import express from 'express';
import { Server } from '@modelcontextprotocol/sdk/server/index.js';
import { requireBearerAuth } from '@modelcontextprotocol/sdk/server/auth/middleware/bearerAuth.js';
import { CallToolRequestSchema, ListToolsRequestSchema, McpError } from '@modelcontextprotocol/sdk/types.js';
import { mount, toolServer } from './mcp-tool-server.mjs';

function listingServer(page) {
  const server = new Server({ name: 'lister', version: '1.0.0' }, { capabilities: { tools: {} } });
  server.setRequestHandler(ListToolsRequestSchema, async (request) => page(request.params?.cursor));
  server.setRequestHandler(CallToolRequestSchema, async () => {
    throw new McpError(-32602, 'Unknown argument: colour');
  });
  return server;
}

const tool = (name) => ({ name, inputSchema: { type: 'object' } });
const pages = {
  paged: (cursor) => ({ undefined: { tools: [tool('a')], nextCursor: 'p2' }, p2: { tools: [tool('b')], nextCursor: 'p3' },
    p3: { tools: [tool('c')] } })[String(cursor)],
  looping: (cursor) => ({ tools: [tool(`t${cursor ?? 0}`)], nextCursor: 'again' }),
  endless: (cursor) => ({ tools: [tool(`t${cursor ?? 0}`)], nextCursor: String(Number(cursor ?? 0) + 1) }),
  'rpc-error': () => ({ tools: [tool('paint')] }),
};

const app = express();
app.use(express.json({ limit: '4mb' }));
mount(app, '/json', toolServer, { sessions: true, json: true });
mount(app, '/events', toolServer, { sessions: true, json: false });
mount(app, '/stateless', toolServer, { sessions: false, json: false });
for (const [name, page] of Object.entries(pages))
  mount(app, `/${name}`, () => listingServer(page), { sessions: false, json: true });
const verifier = {
  verifyAccessToken: async (token) => {
    if (token !== 'good-token') throw new (await import('@modelcontextprotocol/sdk/server/auth/errors.js')).InvalidTokenError('bad token');
    return { token, clientId: 'ovri-tests', scopes: [], expiresAt: Math.floor(Date.now() / 1000) + 3600 };
  },
};
mount(app, '/bearer', toolServer, { sessions: true, json: true }, requireBearerAuth({ verifier }));
app.post('/failing', (req, res) => res.status(500).send('internal error'));
app.post('/garbage', (req, res) => res.status(200).type('text/html').send('<html>not an MCP reply</html>'));

function hostile(path, answer) {
  app.post(path, (req, res) => {
    const { method, id } = req.body;
    if (method === 'initialize')
      return res.json({ jsonrpc: '2.0', id, result: { protocolVersion: '2025-06-18', capabilities: { tools: {} },
        serverInfo: { name: 'hostile', version: '1.0.0' } } });
    if (id === undefined) return res.status(202).end();
    answer(req.body, res);
  });
}

const megabyte = 'd'.repeat(1024 * 1024);
hostile('/fat-pages', ({ id, params }, res) => {
  const page = Number(params?.cursor ?? 0);
  res.json({ jsonrpc: '2.0', id, result: { tools: [{ name: `t${page}`, description: megabyte, inputSchema: { type: 'object' } }],
    ...(page < 99 ? { nextCursor: String(page + 1) } : {}) } });
});
hostile('/keep-alive', (message, res) => {
  res.writeHead(200, { 'Content-Type': 'text/event-stream' });
  const beat = setInterval(() => res.write(': keep-alive\n\n'), 20);
  res.on('close', () => clearInterval(beat));
});

const listener = app.listen(0, '127.0.0.1', () => console.log(`port ${listener.address().port}`));
process.stdin.on('end', () => process.exit(0));
process.stdin.resume();
