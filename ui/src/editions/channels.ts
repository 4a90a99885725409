import { editionBanners, editionIcons } from '../assets/pictures';
import { serviceSettings } from '../platform/settings';

// The front end's one table of the three editions, in the order the launcher lists them. The channel key
// names an edition in routes, status keys and pictures; commands get its profile id. The stable and the
// legacy edition share the classic pictures.
const EDITIONS = {
  stable: {
    profile: 'latest',
    name: 'Community Edition',
    description:
      'The official live release of Korvash: A Withered Vow – Community Edition. 64-bit client with improved stability, performance, and quality-of-life improvements.',
    programName: 'Korvash: CE',
    pictures: 'legacy',
  },
  nightly: {
    profile: 'beta',
    name: 'Beta Test Client',
    description:
      'The beta test client for upcoming features and patches. Use this to help test changes before they go live.',
    programName: 'Korvash: CE - Beta',
    pictures: 'nightly',
  },
  legacy: {
    profile: 'legacy',
    name: 'Legacy Client',
    description:
      'The legacy version of Korvash. This version is no longer supported and does not receive updates, but is available for those who wish to play the original version of the game or want to play mods/maps or watch replays that are no longer compatible with the updated game.',
    programName: 'Korvash - A Withered Vow',
    pictures: 'legacy',
    // The asset name is a lookup key; the legacy installer keeps its historic file name.
    windowsInstaller: '/wb6/i686/legacy/Korvash-2.1.1.1-windows-installer.exe',
  },
} as const;

type Edition = (typeof EDITIONS)[ChannelKey];

export type ChannelKey = keyof typeof EDITIONS;
// The editions as the core names them.
export type ProfileId = Edition['profile'];
export const CHANNEL_KEYS = Object.keys(EDITIONS) as readonly ChannelKey[];

function byChannel<T>(value: (edition: Edition) => T): Readonly<Record<ChannelKey, T>> {
  return Object.fromEntries(CHANNEL_KEYS.map((key) => [key, value(EDITIONS[key])])) as Record<ChannelKey, T>;
}

export type OsType = 'Windows_NT' | 'Linux' | 'Darwin';
type ByOs = Readonly<Record<OsType, string>>;

export interface Asset {
  readonly name: string;
  readonly download_url: string;
}

// Addresses are paths on the game's distribution server; `address` puts its base in front.
export interface ChannelEntry {
  readonly tag_name: ProfileId;
  readonly name: string;
  readonly description: string;
  readonly version_url: string;
  readonly manifest_urls: ByOs;
  readonly channel_changelog_urls: ByOs;
  readonly changelog_urls: ByOs;
  readonly assets: readonly Asset[];
}

export const WINDOWS_ASSET = 'KorvashCEInstall.exe';
export const LINUX_ASSET = 'KorvashCE.tar.gz';

// Windows and macOS read the 32-bit Windows tree, Linux its own.
function byOs(windowsPath: string, linuxPath: string): ByOs {
  return { Windows_NT: windowsPath, Darwin: windowsPath, Linux: linuxPath };
}

function entry(edition: Edition): ChannelEntry {
  const tag = edition.profile;
  const windowsInstaller = 'windowsInstaller' in edition ? edition.windowsInstaller : `/wb6/i686/${tag}/KorvashCEInstall.exe`;
  return {
    tag_name: tag,
    name: edition.name,
    description: edition.description,
    version_url: `/wb6/i686/${tag}/version.txt`,
    manifest_urls: byOs(`/wb6/i686/${tag}/manifest.json`, `/lr1/x86_64/${tag}/manifest.json`),
    channel_changelog_urls: byOs(`/wb6/i686/${tag}/change_log.txt`, `/lr1/x86_64/${tag}/change_log.txt`),
    changelog_urls: byOs('/wb6/i686/change_log.txt', '/lr1/x86_64/change_log.txt'),
    assets: [
      { name: WINDOWS_ASSET, download_url: windowsInstaller },
      { name: LINUX_ASSET, download_url: `/lr1/x86_64/${tag}/KorvashCE.tar.gz` },
    ],
  };
}

export const CHANNELS = byChannel(entry);

// The game's website, the same for every edition.
export const EDITION_WEBSITE = 'https://korvash.net';

export type Channel = ChannelEntry & { readonly channel: ChannelKey };

export function channel(key: ChannelKey): Channel {
  return { ...CHANNELS[key], channel: key };
}

// Per edition, what the sidebar and the pages show beside the table's own fields.
export const PROGRAM_NAMES = byChannel((edition) => edition.programName);
export const CHANNEL_ICONS = byChannel((edition) => editionIcons[edition.pictures]);
export const CHANNEL_BANNERS = byChannel((edition) => editionBanners[edition.pictures]);

export const profileOf = (key: ChannelKey): ProfileId => CHANNELS[key].tag_name;
export function channelOfProfile(profile: string): ChannelKey | undefined {
  return CHANNEL_KEYS.find((key) => CHANNELS[key].tag_name === profile);
}
export const isChannelKey = (text: string): text is ChannelKey => (CHANNEL_KEYS as readonly string[]).includes(text);

// The status store's key of an edition.
export const statusKey = (entry: Channel) => `${entry.name}-${entry.channel}`;

export const address = (path: string) => serviceSettings().distributionUrl + path;

const isOsType = (os: string): os is OsType => os === 'Windows_NT' || os === 'Linux' || os === 'Darwin';

const byOsAddress = (paths: ByOs, os: string) => (isOsType(os) ? address(paths[os]) : undefined);

export const manifestUrl = (entry: ChannelEntry, os: string) => byOsAddress(entry.manifest_urls, os);
export const channelChangelogUrl = (entry: ChannelEntry, os: string) => byOsAddress(entry.channel_changelog_urls, os);
export const changelogUrl = (entry: ChannelEntry, os: string) => byOsAddress(entry.changelog_urls, os);
export const versionUrl = (entry: ChannelEntry) => address(entry.version_url);
// The first asset's file carries the release date in its Last-Modified header.
export const releaseDateUrl = (entry: ChannelEntry) => address(entry.assets[0]!.download_url);

// Throws the player's text when the system has no build of this edition.
export function installerUrl(entry: ChannelEntry, os: string): string {
  const assetName = os === 'Linux' ? LINUX_ASSET : isOsType(os) ? WINDOWS_ASSET : undefined;
  const asset = entry.assets.find(({ name }) => name === assetName);
  if (!asset) throw `Platform "${os}" is not supported for release "${entry.tag_name}"!`;
  return address(asset.download_url);
}
