// How fast an official client reads one streamed reply from a loopback server:
//   node stream-throughput.mjs openai|anthropic|gemini <base address> <events in the stream> <timed reads>
//        [<folder whose node_modules hold the clients>]
// Reads the stream once to warm up, then the timed reads one after another, and prints the events per
// second of the timed reads together and the process's CPU time per event in microseconds. Every event is
// taken apart the way an application would: the text of each delta is added to the reply. The clients
// come from this folder's node_modules unless another folder is named (the benchmark also holds the
// newest releases against ours).
import { createRequire } from 'node:module';
import { join } from 'node:path';
import { pathToFileURL } from 'node:url';

const [format, base, expectedEvents, timedReads, modulesFolder] = process.argv.slice(2);
const history = [{ role: 'user', content: 'Hello' }];
const resolve = createRequire(join(modulesFolder ?? import.meta.dirname, 'package.json')).resolve;

async function load(name, exported) {
  const module = await import(pathToFileURL(resolve(name)).href);
  return module[exported] ?? module.default?.[exported] ?? module.default;
}

async function readOpenAI() {
  const client = new OpenAI({ apiKey: 'sk-bench', baseURL: `${base}/v1`, maxRetries: 0 });
  const stream = await client.chat.completions.create({ model: 'bench-model', messages: history, stream: true });
  let events = 0;
  let reply = '';
  for await (const chunk of stream) {
    events += 1;
    reply += chunk.choices[0]?.delta?.content ?? '';
  }
  return { events, reply };
}

async function readAnthropic() {
  const client = new Anthropic({ apiKey: 'sk-ant-bench', baseURL: base, maxRetries: 0 });
  const stream = await client.messages.create({ model: 'bench-model', max_tokens: 4096, messages: history, stream: true });
  let events = 0;
  let reply = '';
  for await (const event of stream) {
    events += 1;
    if (event.type === 'content_block_delta' && event.delta.type === 'text_delta') reply += event.delta.text;
  }
  return { events, reply };
}

async function readGemini() {
  // Newer releases default to another API version: the stream is asked for at the one ours speaks.
  const client = new GoogleGenAI({ apiKey: 'gm-bench', httpOptions: { baseUrl: base, apiVersion: 'v1beta' } });
  const stream = await client.models.generateContentStream({ model: 'bench-model', contents: 'Hello' });
  let events = 0;
  let reply = '';
  for await (const chunk of stream) {
    events += 1;
    reply += chunk.text ?? '';
  }
  return { events, reply };
}

const OpenAI = format === 'openai' && (await load('openai', 'OpenAI'));
const Anthropic = format === 'anthropic' && (await load('@anthropic-ai/sdk', 'Anthropic'));
const GoogleGenAI = format === 'gemini' && (await load('@google/genai', 'GoogleGenAI'));
const read = { openai: readOpenAI, anthropic: readAnthropic, gemini: readGemini }[format];
if (!read) {
  console.error(`unknown format "${format}"`);
  process.exit(2);
}

await read();
let events = 0;
const started = process.hrtime.bigint();
const cpuBefore = process.cpuUsage();
for (let round = 0; round < Number(timedReads); round += 1) {
  const seen = await read();
  if (seen.events !== Number(expectedEvents)) {
    console.error(`read ${seen.events} events, expected ${expectedEvents}`);
    process.exit(1);
  }
  events += seen.events;
}
const seconds = Number(process.hrtime.bigint() - started) / 1e9;
const cpu = process.cpuUsage(cpuBefore);
console.log(Math.round(events / seconds), ((cpu.user + cpu.system) / events).toFixed(3));
