// Sign-in peers for Ovri's OAuth tests (tests/mcp), on loopback ports. Prints "ports <sdk> <manual> <mock>"
// once listening and runs until its standard input closes. The first argument is the redirect address the
// tests listen on.
//   sdk     the SDK's authorization router with dynamic registration and an auto-approving provider; its MCP
//           service at /mcp behind requireBearerAuth; /control/... changes what it does next;
//           /variants/<case>/mcp serves discovery documents that break one sign-in rule each
//   manual  the same without registration: any client id is known, with the tests' redirect address
//   mock    oauth2-mock-server, an independent authorization server for token answers (/control/mock-answer
//           on the sdk port sets its next answer)
import { randomUUID, createHash } from 'node:crypto';
import express from 'express';
import { OAuth2Server } from 'oauth2-mock-server';
import { mcpAuthRouter, getOAuthProtectedResourceMetadataUrl } from '@modelcontextprotocol/sdk/server/auth/router.js';
import { requireBearerAuth } from '@modelcontextprotocol/sdk/server/auth/middleware/bearerAuth.js';
import { InvalidGrantError, InvalidTokenError } from '@modelcontextprotocol/sdk/server/auth/errors.js';
import { mount, toolServer } from './mcp-tool-server.mjs';

const redirectUri = process.argv[2];
const noRateLimit = { rateLimit: false };

// What the next sign-ins see; the tests set it through /control.
function behaviour() {
  return { expiresIn: 3600, denyWith: null, refuseRefresh: false, omitRefreshToken: false };
}

function authProvider(withRegistration, state) {
  const clients = new Map();
  const codes = new Map();
  const accessTokens = new Map();
  const refreshTokens = new Map();
  const issue = (clientId) => {
    const access = randomUUID();
    const expiresAt = Math.floor(Date.now() / 1000) + state.now.expiresIn;
    accessTokens.set(access, { clientId, expiresAt });
    const tokens = { access_token: access, token_type: 'bearer', expires_in: state.now.expiresIn };
    if (!state.now.omitRefreshToken) {
      tokens.refresh_token = randomUUID();
      refreshTokens.set(tokens.refresh_token, clientId);
    }
    return tokens;
  };
  state.forgetAccessTokens = () => accessTokens.clear();
  const clientsStore = {
    getClient: async (id) => clients.get(id) ?? (withRegistration ? undefined
      : { client_id: id, redirect_uris: [redirectUri], token_endpoint_auth_method: 'none' }),
  };
  if (withRegistration) {
    clientsStore.registerClient = async (client) => {
      state.counts.registrations += 1;
      clients.set(client.client_id, client);
      return client;
    };
  }
  return {
    clientsStore,
    async authorize(client, params, res) {
      state.counts.authorizations += 1;
      state.lastAuthorization = { clientId: client.client_id, resource: params.resource?.href ?? null };
      const target = new URL(params.redirectUri);
      if (state.now.denyWith !== null) {
        target.searchParams.set('error', 'access_denied');
        target.searchParams.set('error_description', state.now.denyWith);
      } else {
        const code = randomUUID();
        codes.set(code, { clientId: client.client_id, challenge: params.codeChallenge });
        target.searchParams.set('code', code);
      }
      if (params.state !== undefined)
        target.searchParams.set('state', params.state);
      res.redirect(target.href);
    },
    async challengeForAuthorizationCode(client, code) {
      const entry = codes.get(code);
      if (!entry) throw new InvalidGrantError('unknown code');
      return entry.challenge;
    },
    async exchangeAuthorizationCode(client, code) {
      const entry = codes.get(code);
      if (!entry || entry.clientId !== client.client_id) throw new InvalidGrantError('unknown code');
      codes.delete(code);
      return issue(client.client_id);
    },
    async exchangeRefreshToken(client, refreshToken) {
      state.counts.refreshes += 1;
      if (state.now.refuseRefresh || refreshTokens.get(refreshToken) !== client.client_id)
        throw new InvalidGrantError('refresh token refused');
      refreshTokens.delete(refreshToken);
      return issue(client.client_id);
    },
    async verifyAccessToken(token) {
      const entry = accessTokens.get(token);
      if (!entry) throw new InvalidTokenError('unknown token');
      return { token, clientId: entry.clientId, scopes: [], expiresAt: entry.expiresAt };
    },
  };
}

async function authServer(withRegistration) {
  const app = express();
  const listener = await new Promise((resolve) => { const l = app.listen(0, '127.0.0.1', () => resolve(l)); });
  const base = `http://127.0.0.1:${listener.address().port}`;
  const state = { now: behaviour(), counts: { registrations: 0, authorizations: 0, refreshes: 0 } };
  const provider = authProvider(withRegistration, state);
  const mcpUrl = new URL(`${base}/mcp`);
  app.use(mcpAuthRouter({
    provider, issuerUrl: new URL(base), resourceServerUrl: mcpUrl,
    authorizationOptions: noRateLimit, tokenOptions: noRateLimit, clientRegistrationOptions: noRateLimit,
  }));
  app.use(express.json());
  mount(app, '/mcp', toolServer, { sessions: true, json: true },
    requireBearerAuth({ verifier: provider, resourceMetadataUrl: getOAuthProtectedResourceMetadataUrl(mcpUrl) }));
  app.post('/control/behaviour', (req, res) => { state.now = { ...behaviour(), ...req.body }; res.json(state.now); });
  app.post('/control/revoke', (req, res) => { state.forgetAccessTokens(); res.json({}); });
  app.post('/control/reset', (req, res) => {
    state.now = behaviour();
    state.counts = { registrations: 0, authorizations: 0, refreshes: 0 };
    res.json({});
  });
  app.get('/control/counts', (req, res) => res.json({ ...state.counts, lastAuthorization: state.lastAuthorization ?? null }));
  return { app, listener, base };
}

// Discovery documents that each break one rule; "good" breaks none (and has no registration).
function mountVariants(app, base) {
  const at = (name) => `${base}/variants/${name}`;
  const documents = (name) => {
    const issuer = at(name);
    const prm = { resource: `${at(name)}/mcp`, authorization_servers: [issuer] };
    const server = { issuer, authorization_endpoint: `${issuer}/authorize`, token_endpoint: `${issuer}/token` };
    switch (name) {
      case 'http-metadata': return { metadataAddress: 'http://metadata.example.test/prm' };
      case 'http-issuer': prm.authorization_servers = ['http://auth.example.test/']; break;
      case 'wrong-resource': prm.resource = `${base}/variants/another/mcp`; break;
      case 'wrong-issuer': server.issuer = `${base}/variants/another`; break;
      case 'http-token-endpoint': server.token_endpoint = 'http://auth.example.test/token'; break;
      case 'http-authorization-endpoint': server.authorization_endpoint = 'http://auth.example.test/authorize'; break;
      case 'file-authorization-endpoint': server.authorization_endpoint = 'file:///etc/passwd'; break;
      case 'custom-scheme-authorization-endpoint': server.authorization_endpoint = 'ovri-test://authorize'; break;
      case 'http-registration-endpoint': server.registration_endpoint = 'http://auth.example.test/register'; break;
      case 'no-resource': delete prm.resource; break;
      case 'resource-is-origin': prm.resource = `${base}/`; break;
      case 'good-with-query': server.authorization_endpoint = `${issuer}/authorize?tenant=blue&client_id=stale`; break;
    }
    return { prm, server, metadataAddress: `${at(name)}/prm` };
  };
  app.post('/variants/:name/mcp', (req, res) => {
    res.set('WWW-Authenticate', `Bearer error="invalid_token", resource_metadata="${documents(req.params.name).metadataAddress}"`);
    res.status(401).json({ error: 'invalid_token' });
  });
  app.get('/variants/:name/prm', (req, res) => res.json(documents(req.params.name).prm));
  app.get('/.well-known/oauth-authorization-server/variants/:name', (req, res) => res.json(documents(req.params.name).server));
}

const sdk = await authServer(true);
const manual = await authServer(false);
mountVariants(sdk.app, sdk.base);

const mock = new OAuth2Server();
await mock.issuer.keys.generate('RS256');
await mock.start(0, '127.0.0.1');
sdk.app.post('/control/mock-answer', (req, res) => {
  mock.service.once('beforeResponse', (answer) => {
    answer.statusCode = req.body.status;
    answer.body = req.body.body;
  });
  res.json({});
});

console.log(`ports ${sdk.listener.address().port} ${manual.listener.address().port} ${mock.address().port}`);
process.stdin.on('end', () => process.exit(0));
process.stdin.resume();
