import { afterEach, describe, expect, it } from 'vitest';
import { installFakeBridge, removeFakeBridge, testSettings } from '../../test/fakeBridge';
import { pictureUrl } from './modLinks';

afterEach(removeFakeBridge);

describe('a catalogue picture', () => {
  it.each([
    { path: '/img/a.png', url: `${testSettings.communityUrl}/img/a.png` },
    { path: 'img/a.png', url: `${testSettings.communityUrl}/img/a.png` },
    { path: null, url: null },
    { path: '', url: null },
  ])('at $path is read from $url', ({ path, url }) => {
    installFakeBridge(async () => null);
    expect(pictureUrl(path)).toBe(url);
  });
});
