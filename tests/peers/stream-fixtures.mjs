// The official OpenAI, Anthropic and Google Gen AI clients read every scripted stream under
// tests/fixtures/streams from a loopback server and must see the expected text, reasoning and tool calls.
// Ovri's own clients read the same files in tests/providers.
import assert from 'node:assert/strict';
import { readdirSync, readFileSync } from 'node:fs';
import http from 'node:http';
import path from 'node:path';
import { fileURLToPath } from 'node:url';
import Anthropic from '@anthropic-ai/sdk';
import { GoogleGenAI } from '@google/genai';
import OpenAI from 'openai';

const fixturesDir = path.join(path.dirname(fileURLToPath(import.meta.url)), '..', 'fixtures', 'streams');
const fixtures = readdirSync(fixturesDir)
  .filter((name) => name.endsWith('.json'))
  .sort()
  .map((name) => ({ name: name.replace(/\.json$/, ''), ...JSON.parse(readFileSync(path.join(fixturesDir, name), 'utf8')) }));

// Serves fixture <name> for any request whose path starts with /<name>/, in small pieces so that the
// clients meet characters and line ends split between reads.
const requests = [];
const server = http.createServer((request, response) => {
  const name = request.url.split('/')[1];
  const fixture = fixtures.find((f) => f.name === name);
  requests.push({ name, url: request.url, headers: request.headers });
  request.resume();
  if (!fixture) {
    response.writeHead(404).end();
    return;
  }
  response.writeHead(200, { 'Content-Type': 'text/event-stream', 'Cache-Control': 'no-cache' });
  const body = Buffer.from(fixture.body, 'utf8');
  let at = 0;
  const writeNext = () => {
    if (at >= body.length) return response.end();
    response.write(body.subarray(at, at + 7));
    at += 7;
    setImmediate(writeNext);
  };
  writeNext();
});
await new Promise((resolve) => server.listen(0, '127.0.0.1', resolve));
const base = `http://127.0.0.1:${server.address().port}`;
const history = [{ role: 'user', content: 'Hello' }];

async function readOpenAI(fixture) {
  const client = new OpenAI({ apiKey: 'sk-test', baseURL: `${base}/${fixture.name}/v1`, maxRetries: 0 });
  const stream = await client.chat.completions.create({ model: 'm1', messages: history, stream: true });
  const seen = { text: '', reasoning: '', toolCalls: [] };
  for await (const chunk of stream) {
    const delta = chunk.choices[0]?.delta;
    if (!delta) continue;
    seen.text += delta.content ?? '';
    seen.reasoning += delta.reasoning_content ?? '';
    for (const call of delta.tool_calls ?? []) {
      seen.toolCalls[call.index] ??= { name: '', arguments: '' };
      seen.toolCalls[call.index].name += call.function?.name ?? '';
      seen.toolCalls[call.index].arguments += call.function?.arguments ?? '';
    }
  }
  return seen;
}

async function readAnthropic(fixture) {
  const client = new Anthropic({ apiKey: 'sk-ant-test', baseURL: `${base}/${fixture.name}`, maxRetries: 0 });
  const stream = await client.messages.create({ model: 'claude-test', max_tokens: 4096, messages: history, stream: true });
  const seen = { text: '', reasoning: '', toolCalls: [] };
  for await (const event of stream) {
    if (event.type !== 'content_block_delta') continue;
    if (event.delta.type === 'text_delta') seen.text += event.delta.text;
    if (event.delta.type === 'thinking_delta') seen.reasoning += event.delta.thinking;
  }
  return seen;
}

async function readGemini(fixture) {
  const client = new GoogleGenAI({ apiKey: 'gemini-test-key', httpOptions: { baseUrl: `${base}/${fixture.name}` } });
  const stream = await client.models.generateContentStream({ model: 'gemini-test', contents: 'Hello' });
  const seen = { text: '', reasoning: '', toolCalls: [] };
  for await (const chunk of stream) seen.text += chunk.text ?? '';
  const request = requests.findLast((r) => r.name === fixture.name);
  assert.equal(request.headers['x-goog-api-key'], 'gemini-test-key');
  assert.ok(!request.url.includes('gemini-test-key'), 'the key must not travel in the address');
  return seen;
}

const readers = { openai: readOpenAI, anthropic: readAnthropic, gemini: readGemini };
let passed = 0;
let failed = 0;
for (const fixture of fixtures) {
  try {
    const seen = await readers[fixture.format](fixture);
    assert.equal(seen.text, fixture.expected.text);
    assert.equal(seen.reasoning, fixture.expected.reasoning);
    assert.deepEqual(seen.toolCalls, fixture.expected.toolCalls);
    console.log(`PASS ${fixture.name}`);
    passed += 1;
  } catch (error) {
    console.log(`FAIL ${fixture.name}: ${error.message}`);
    failed += 1;
  }
}
server.close();
console.log(`${passed} passed, ${failed} failed`);
process.exit(failed === 0 && passed > 0 ? 0 : 1);
