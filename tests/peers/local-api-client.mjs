// The official OpenAI client as a program on this computer would use Ovri's local API server. Takes one JSON
// job as its argument: {"baseURL", "apiKey", "models": [ids to chat with], "badKey"}; prints one JSON result:
// the listed model ids, and for each model its streamed and whole reply text (or the error the client raised),
// plus what the server answered for a malformed request and for a wrong key.
import OpenAI from 'openai';

const job = JSON.parse(process.argv[2]);
const client = new OpenAI({ baseURL: job.baseURL, apiKey: job.apiKey, maxRetries: 0 });
const messages = [{ role: 'user', content: 'Say hello.' }];

async function outcome(run) {
  try {
    return { text: await run() };
  } catch (error) {
    return { error: error.message, status: error.status ?? null };
  }
}

const result = { models: [], chats: {} };
for await (const model of client.models.list()) result.models.push(model.id);

for (const model of job.models) {
  const streamed = await outcome(async () => {
    let text = '';
    const stream = await client.chat.completions.create({ model, messages, stream: true });
    for await (const chunk of stream) text += chunk.choices[0]?.delta?.content ?? '';
    return text;
  });
  const whole = await outcome(async () => {
    const completion = await client.chat.completions.create({ model, messages });
    if (completion.model !== model) throw new Error(`model ${completion.model}`);
    return completion.choices[0].message.content;
  });
  result.chats[model] = { streamed, whole };
}

result.malformed = await outcome(() => client.chat.completions.create({ model: 'x', messages: [] }));
const wrongKey = new OpenAI({ baseURL: job.baseURL, apiKey: job.badKey, maxRetries: 0 });
result.wrongKey = await outcome(() => wrongKey.models.list());

process.stdout.write(JSON.stringify(result));
