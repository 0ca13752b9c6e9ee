// The official OpenAI client asks the images API at the given base address for one picture as base64,
// as Ovri's OpenAI-style image back end does, and prints the size of the picture it decoded (or the error).
import OpenAI from 'openai';

const [baseURL] = process.argv.slice(2);
const client = new OpenAI({ baseURL, apiKey: 'sk-peer', maxRetries: 0 });
try {
  const answer = await client.images.generate({ model: 'dall-e-3', prompt: 'a cat', response_format: 'b64_json' });
  const picture = Buffer.from(answer.data[0].b64_json, 'base64');
  console.log(JSON.stringify({ bytes: picture.length }));
} catch (error) {
  console.log(JSON.stringify({ error: String(error.status ?? error.message) }));
}
