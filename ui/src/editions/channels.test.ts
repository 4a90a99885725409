import { afterEach, beforeEach, describe, expect, it } from 'vitest';
import { installFakeBridge, removeFakeBridge, testSettings } from '../test/fakeBridge';
import { editionBanners, editionIcons } from '../assets/pictures';
import {
  CHANNEL_BANNERS,
  CHANNEL_ICONS,
  CHANNEL_KEYS,
  CHANNELS,
  channel,
  channelChangelogUrl,
  channelOfProfile,
  changelogUrl,
  installerUrl,
  manifestUrl,
  PROGRAM_NAMES,
  profileOf,
  releaseDateUrl,
  statusKey,
  versionUrl,
} from './channels';

const base = testSettings.distributionUrl;

beforeEach(() => installFakeBridge(async () => null));
afterEach(removeFakeBridge);

describe('channel table', () => {
  it.each([
    { key: 'stable', profile: 'latest', name: 'Community Edition', program: 'Korvash: CE', pictures: 'legacy' },
    { key: 'nightly', profile: 'beta', name: 'Beta Test Client', program: 'Korvash: CE - Beta', pictures: 'nightly' },
    { key: 'legacy', profile: 'legacy', name: 'Legacy Client', program: 'Korvash - A Withered Vow', pictures: 'legacy' },
  ] as const)('$key is the edition $profile, and back', ({ key, profile, name, program, pictures }) => {
    expect(channel(key)).toMatchObject({ channel: key, tag_name: profile, name });
    expect(profileOf(key)).toBe(profile);
    expect(channelOfProfile(profile)).toBe(key);
    expect(statusKey(channel(key))).toBe(`${name}-${key}`);
    expect(PROGRAM_NAMES[key]).toBe(program);
    expect(CHANNEL_ICONS[key]).toBe(editionIcons[pictures]);
    expect(CHANNEL_BANNERS[key]).toBe(editionBanners[pictures]);
  });

  it('lists the editions stable, nightly, legacy', () => {
    expect(CHANNEL_KEYS).toStrictEqual(['stable', 'nightly', 'legacy']);
  });

  it.each([
    { os: 'Linux', tree: '/lr1/x86_64', installer: `${base}/lr1/x86_64/beta/KorvashCE.tar.gz` },
    { os: 'Windows_NT', tree: '/wb6/i686', installer: `${base}/wb6/i686/beta/KorvashCEInstall.exe` },
    { os: 'Darwin', tree: '/wb6/i686', installer: `${base}/wb6/i686/beta/KorvashCEInstall.exe` },
  ])('on $os reads the $tree tree', ({ os, tree, installer }) => {
    const beta = channel('nightly');
    expect(manifestUrl(beta, os)).toBe(`${base}${tree}/beta/manifest.json`);
    expect(channelChangelogUrl(beta, os)).toBe(`${base}${tree}/beta/change_log.txt`);
    expect(changelogUrl(beta, os)).toBe(`${base}${tree}/change_log.txt`);
    expect(installerUrl(beta, os)).toBe(installer);
  });

  it('keeps the version file and the release date on the Windows tree, with the legacy installer by its own name', () => {
    expect(versionUrl(CHANNELS.stable)).toBe(`${base}/wb6/i686/latest/version.txt`);
    expect(releaseDateUrl(CHANNELS.stable)).toBe(`${base}/wb6/i686/latest/KorvashCEInstall.exe`);
    expect(installerUrl(CHANNELS.legacy, 'Windows_NT')).toBe(`${base}/wb6/i686/legacy/Korvash-2.1.1.1-windows-installer.exe`);
    expect(installerUrl(CHANNELS.legacy, 'Linux')).toBe(`${base}/lr1/x86_64/legacy/KorvashCE.tar.gz`);
  });

  it('has no addresses for another system, and says so for the installer', () => {
    expect(manifestUrl(CHANNELS.stable, 'FreeBSD')).toBeUndefined();
    expect(changelogUrl(CHANNELS.stable, 'FreeBSD')).toBeUndefined();
    expect(() => installerUrl(CHANNELS.stable, 'FreeBSD')).toThrow('Platform "FreeBSD" is not supported for release "latest"!');
  });
});
