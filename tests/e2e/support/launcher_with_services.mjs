// The program pointed at the stand-ins of the two remote services it talks to: the community web
// service and a distribution server.
import { startCommunityServer } from './community_server.mjs';
import { startLauncher, userFolders } from './launcher.mjs';

// Fresh user folders whose program talks to the running `community` service and to the distribution
// server at `distribution`; by default an address of the community service, where no edition is published.
export async function foldersFor(community, distribution = `${community.url}/dist`) {
  const folders = await userFolders();
  folders.env.KORVASH_COMMUNITY_URL = community.url;
  folders.env.KORVASH_DISTRIBUTION_URL = distribution;
  return folders;
}

// The program as startLauncher gives it, on folders of foldersFor, with a community service of its own
// started with the options `community` (those of startCommunityServer). `prepare(folders)` runs before
// the program's first start; the other options are startLauncher's. `restart()` ends the program and
// starts it again on the same folders and services; `close()` ends the program and its service.
export async function startWithServices({ community: communityOptions, distribution, prepare, ...options } = {}) {
  const community = await startCommunityServer(communityOptions);
  let folders;
  let program;
  const launcher = {};
  const open = async () => {
    program = await startLauncher({ ...options, folders });
    Object.assign(launcher, program, { community, restart, close });
  };
  const restart = async () => {
    await program.close();
    program = undefined;
    await open();
  };
  const close = async () => {
    await program?.close();
    await folders?.remove();
    await community.close();
  };
  try {
    folders = await foldersFor(community, distribution);
    await prepare?.(folders);
    await open();
  } catch (error) {
    await close();
    throw error;
  }
  return launcher;
}
