// The official Ollama client does against the Ollama at the given address what Ovri does: lists the
// models, pulls one while reading its progress, deletes it again, and asks an image model for a picture.
// Prints what it read as one JSON object (or the error it met).
import { Ollama } from 'ollama';

const [host, pulledModel, imageModel] = process.argv.slice(2);
const ollama = new Ollama({ host });
const names = async () => (await ollama.list()).models.map((model) => model.name).sort();
const read = {};
try {
  read.listed = await names();
  read.progress = [];
  for await (const part of await ollama.pull({ model: pulledModel, stream: true }))
    read.progress.push(part.total ? `${part.status} ${part.completed}/${part.total}` : part.status);
  read.afterPull = await names();
  await ollama.delete({ model: pulledModel });
  read.afterDelete = await names();
  const answer = await ollama.generate({ model: imageModel, prompt: 'a cat', stream: false });
  read.pictureBytes = Buffer.from(answer.image, 'base64').length;
} catch (error) {
  read.error = String(error.message);
}
console.log(JSON.stringify(read));
