// How fast an official client reads one streamed reply from a loopback server:
//   node stream-throughput.mjs openai|anthropic <base address> <events in the stream> <timed reads>
// Reads the stream once to warm up, then the timed reads one after another, and prints the events per
// second of the timed reads together. Every event is taken apart the way an application would: the
// text of each delta is added to the reply.
import Anthropic from '@anthropic-ai/sdk';
import OpenAI from 'openai';

const [format, base, expectedEvents, timedReads] = process.argv.slice(2);
const history = [{ role: 'user', content: 'Hello' }];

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

const read = { openai: readOpenAI, anthropic: readAnthropic }[format];
if (!read) {
  console.error(`unknown format "${format}"`);
  process.exit(2);
}

await read();
let events = 0;
const started = process.hrtime.bigint();
for (let round = 0; round < Number(timedReads); round += 1) {
  const seen = await read();
  if (seen.events !== Number(expectedEvents)) {
    console.error(`read ${seen.events} events, expected ${expectedEvents}`);
    process.exit(1);
  }
  events += seen.events;
}
const seconds = Number(process.hrtime.bigint() - started) / 1e9;
console.log(Math.round(events / seconds));
