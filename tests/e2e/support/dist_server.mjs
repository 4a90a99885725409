// The stand-in distribution server on loopback, serving one edition published from a game folder that
// a test describes file by file.
import { mkdir, mkdtemp, rm, writeFile } from 'node:fs/promises';
import { tmpdir } from 'node:os';
import { dirname, join } from 'node:path';

import { toolPath } from './launcher.mjs';
import { end, ended, run, start, waitFor } from './processes.mjs';

// Writes `files` (relative path with slashes → Buffer) below `folder`.
async function writeFiles(folder, files) {
  for (const [path, content] of Object.entries(files)) {
    const file = join(folder, ...path.split('/'));
    await mkdir(dirname(file), { recursive: true });
    await writeFile(file, content);
  }
}

// Publishes `files` as the edition of `profile` and serves it. The addresses are those the channel
// table gives a Linux launcher for that profile. `changeLog` is the edition's change log and
// `generalChangeLog` the one shared by the editions, each a text.
export async function serveEdition({ files, profile = 'latest', version = '1.0.0', changeLog, generalChangeLog }) {
  const server = toolPath('KORVASH_DIST_SERVER');
  const root = await mkdtemp(join(tmpdir(), 'korvash-dist-'));
  const tree = join(root, 'tree');
  const remove = () => rm(root, { recursive: true, force: true });
  let serving;
  try {
    await writeFiles(join(root, 'game'), files);
    const publishArgs = ['publish', join(root, 'game'), tree, '--profile', profile, '--version', version];
    for (const [option, text] of [['--change-log', changeLog], ['--general-change-log', generalChangeLog]]) {
      if (text === undefined) continue;
      const file = join(root, option.slice(2));
      await writeFile(file, text);
      publishArgs.push(option, file);
    }
    const published = await run(server, publishArgs);
    if (published.code !== 0) {
      throw new Error(`publish ended with ${published.code ?? published.signal}: ${published.stderr}`);
    }

    serving = start(server, ['serve', tree]);
    await waitFor('the distribution server to listen', () => serving.stdoutText.includes('\n') || ended(serving));
    const base = serving.stdoutText.split('\n')[0];
    if (!base.startsWith('http://127.0.0.1:')) throw new Error(`serve failed: ${serving.stderrText}`);

    const channel = `lr1/x86_64/${profile}`;
    return {
      archiveUrl: `${base}/${channel}/KorvashCE.tar.gz`,
      manifestUrl: `${base}/${channel}/manifest.json`,
      // Where a published file of the channel lies in the tree.
      publishedFile: (name) => join(tree, ...channel.split('/'), name),
      close: async () => {
        await end(serving);
        await remove();
      },
    };
  } catch (error) {
    if (serving) await end(serving);
    await remove();
    throw error;
  }
}
