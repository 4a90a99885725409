// Drives the real program under Xvfb (through the end-to-end tests' helpers): sends four long file
// commands through the page's bridge while the page records its frames and the user-interface thread's
// answers, in this build (KORVASH_LAUNCHER) and in the program whose file commands ran on the
// user-interface thread (KORVASH_BENCH_IN_PLACE_LAUNCHER), taking turns, and prints the worst gaps and
// the median times. The files come from KORVASH_BENCH_FILES. Run by bench/ui_thread_stall.sh.
import { execFileSync } from 'node:child_process';
import { link, mkdir, readdir } from 'node:fs/promises';
import { join } from 'node:path';

import { startFrames, stopFrames } from '../tests/e2e/support/frames.mjs';
import { startLauncher, userFolders } from '../tests/e2e/support/launcher.mjs';
import { overlayGone } from '../tests/e2e/support/page.mjs';

const rounds = 5;
const profile = 'latest';
const files = process.env.KORVASH_BENCH_FILES;
const programs = { worker: process.env.KORVASH_LAUNCHER, 'in place': process.env.KORVASH_BENCH_IN_PLACE_LAUNCHER };
const gapTarget = 50;
const timeTarget = 1.05;

// Links every file of `from` into `to`, so each program starts from the same bytes without copying them.
async function linkAll(from, to) {
  await mkdir(to, { recursive: true });
  for (const name of await readdir(from)) await link(join(from, name), join(to, name));
}

// Each command with what it needs put in place first; the program's folders are new for every round.
const commands = [
  {
    name: 'enable_mod',
    prepare: ({ mods }) => linkAll(join(files, 'enable'), join(mods, 'enable')),
    args: { profile, modId: 'enable', loadOrder: 1, filenames: null },
  },
  {
    name: 'extract_mod_package',
    prepare: async ({ mods }) => {
      await mkdir(join(mods, 'extract'));
      await link(join(files, 'pack.zip'), join(mods, 'extract', 'pack.zip'));
    },
    args: { profile, modId: 'extract', archiveFilename: 'pack.zip' },
  },
  {
    name: 'import_mod_files',
    prepare: async ({ game }) => linkAll(join(files, 'import'), game),
    args: { profile, modId: 'import', filenames: Array.from({ length: 8 }, (_, i) => `resourcesOwn${i + 1}.k7z`) },
  },
  { name: 'hash_file', prepare: async () => {}, args: { path: join(files, 'hash.bin') } },
];

// One command, timed by the page, with the frames recorded meanwhile.
async function measure(driver, { name, args }) {
  await startFrames(driver);
  const reply = await driver.executeAsyncScript(
    `const done = arguments[arguments.length - 1];
     const start = performance.now();
     window.__KORVASH__.invoke(arguments[0], arguments[1]).then(
       () => done({ ok: true, time: performance.now() - start }),
       (error) => done({ ok: false, error }));`,
    name,
    args,
  );
  const frames = await stopFrames(driver);
  if (!reply.ok) throw new Error(`${name} failed: ${reply.error}`);
  return { time: reply.time, ...frames };
}

async function runAll(binary) {
  const folders = await userFolders();
  const launcher = await startLauncher({ folders, binary });
  try {
    const { driver } = launcher;
    await driver.manage().setTimeouts({ script: 600000 });
    await overlayGone(driver);
    const invoke = async (command, args) => {
      const reply = await launcher.invoke(command, args);
      if (!reply.ok) throw new Error(`${command} failed: ${reply.error}`);
      return reply.value;
    };
    await invoke('init', {});
    await invoke('set_profile_location', { profile, path: join(folders.root, 'Games', profile) });
    const places = { game: await invoke('get_game_folder_path', { profile }), mods: await invoke('get_mods_dir', { profile }) };
    await mkdir(places.game, { recursive: true });
    const results = {};
    for (const command of commands) {
      await command.prepare(places);
      // What the command before wrote goes to the disk first, so its write-back does not slow this one.
      execFileSync('sync');
      results[command.name] = await measure(driver, command);
    }
    return results;
  } finally {
    await launcher.close();
    await folders.remove();
  }
}

const runs = Object.fromEntries(Object.keys(programs).map((program) => [program, []]));
for (let round = 0; round < rounds; round++) {
  for (const [program, binary] of Object.entries(programs)) runs[program].push(await runAll(binary));
}

const median = (values) => [...values].sort((a, b) => a - b)[Math.floor(values.length / 2)];
const ms = (value) => `${value.toFixed(0)} ms`;
console.log(`longest gaps and median times of ${rounds} runs each (targets: gaps <= ${gapTarget} ms, time <= ${timeTarget}x in place)`);
for (const { name } of commands) {
  const of = (program) => {
    const results = runs[program].map((run) => run[name]);
    return {
      frameGap: Math.max(...results.map(({ longest }) => longest)),
      answerGap: Math.max(...results.map(({ longestAnswer }) => longestAnswer)),
      time: median(results.map(({ time }) => time)),
    };
  };
  const worker = of('worker');
  const inPlace = of('in place');
  console.log(
    `${name}: on the file worker: frame gap ${ms(worker.frameGap)}, answer gap ${ms(worker.answerGap)}, ` +
      `time ${ms(worker.time)} (${(worker.time / inPlace.time).toFixed(2)}x); ` +
      `in place: frame gap ${ms(inPlace.frameGap)}, answer gap ${ms(inPlace.answerGap)}, time ${ms(inPlace.time)}`,
  );
}
