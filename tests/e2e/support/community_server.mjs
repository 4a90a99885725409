// The stand-in community web service on loopback, serving the demo data folder, its mails written to an
// outbox of the test's own.
import { cp, mkdtemp, readFile, readdir, rm, writeFile } from 'node:fs/promises';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { fileURLToPath } from 'node:url';

import { toolPath } from './launcher.mjs';
import { end, ended, start, waitFor } from './processes.mjs';

// Two accounts (one banned), news and a catalogue; what players change lives only while it runs. A test
// may put news of its own before the demo's, or serve another folder of the same shape.
export const demoFolder = fileURLToPath(new URL('../../../tools/community_server/demo', import.meta.url));

export const demoPlayer = { username: 'Ashwalker', email: 'ashwalker@demo.korvash.test', password: 'Ember-Trail-42' };

// A copy of the demo data whose news begin with `items` ({ id, title, author, createdAt?, content }).
async function demoWithNews(items) {
  const folder = await mkdtemp(join(tmpdir(), 'korvash-community-data-'));
  await cp(demoFolder, folder, { recursive: true });
  const demoNews = JSON.parse(await readFile(join(folder, 'news.json'), 'utf8'));
  const added = [];
  for (const { content, ...item } of items) {
    const contentFile = `news/test-${item.id}.md`;
    await writeFile(join(folder, contentFile), content);
    added.push({ ...item, contentFile });
  }
  await writeFile(join(folder, 'news.json'), JSON.stringify([...added, ...demoNews]));
  return folder;
}

// `launcherRelease` ({ version, package, signature }: files) is offered on the launcher's update feed;
// `failures` are --fail rules.
export async function startCommunityServer({ tokenLifetime, news = [], dataFolder: given, launcherRelease, failures = [] } = {}) {
  const outbox = await mkdtemp(join(tmpdir(), 'korvash-outbox-'));
  const dataFolder = given ?? (news.length > 0 ? await demoWithNews(news) : demoFolder);
  const args = ['serve', dataFolder, '--outbox', outbox];
  if (tokenLifetime) args.push('--token-lifetime', String(tokenLifetime));
  if (launcherRelease) {
    const { version, package: file, signature } = launcherRelease;
    args.push('--launcher-version', version, '--launcher-package', file, '--launcher-signature', signature);
  }
  for (const rule of failures) args.push('--fail', rule);
  const server = start(toolPath('KORVASH_COMMUNITY_SERVER'), args);
  const close = async () => {
    await end(server);
    await rm(outbox, { recursive: true, force: true });
    if (dataFolder !== demoFolder && !given) await rm(dataFolder, { recursive: true, force: true });
  };
  await waitFor('the community server to listen', () => server.stdoutText.includes('\n') || ended(server));
  const url = server.stdoutText.split('\n')[0];
  if (!url.startsWith('http://127.0.0.1:')) {
    await close();
    throw new Error(`the community server failed: ${server.stderrText}`);
  }

  const admin = (method, body) =>
    fetch(`${url}/_admin/failures`, { method, headers: { 'Content-Type': 'application/json' }, body });
  return {
    url,
    // The mails sent so far, oldest first, as { to, subject, link }.
    mails: async () => {
      const names = (await readdir(outbox)).sort();
      return Promise.all(
        names.map(async (name) => {
          const text = await readFile(join(outbox, name), 'utf8');
          const header = (field) => text.match(new RegExp(`^${field}: (.*)$`, 'm'))?.[1];
          return { to: header('To'), subject: header('Subject'), link: header('Link') };
        }),
      );
    },
    // Makes the endpoints matching `pattern` answer `answer` ("401", "html", "off", ...).
    fail: async (pattern, answer) => {
      const response = await admin('POST', JSON.stringify({ pattern, answer }));
      if (!response.ok) throw new Error(`the failure switch ${pattern}=${answer} was refused: ${await response.text()}`);
    },
    close,
  };
}
