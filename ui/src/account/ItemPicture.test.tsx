import { act, render } from '@testing-library/react';
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { removeFakeBridge, testSettings } from '../test/fakeBridge';
import { installFakeServices } from '../test/fakeServices';
import { ItemPicture } from './ItemPicture';

const settle = () => act(() => vi.advanceTimersByTimeAsync(0));
const root = `${testSettings.communityUrl}/img/icons/rune-icons/`;
const pictures = () => [...document.querySelectorAll('img')].map((img) => img.getAttribute('src'));

beforeEach(() => vi.useFakeTimers());
afterEach(() => {
  vi.useRealTimers();
  removeFakeBridge();
});

describe('item pictures', () => {
  it('read each layer once as bytes through the framework and show it from a blob address', async () => {
    const services = installFakeServices({
      'GET /img/icons/rune-icons/vault_empty.png': { body: btoa('png') },
      'GET /img/icons/rune-icons/regen/bg_red.png': { body: btoa('png') },
      'GET /img/icons/rune-icons/types/object_jewel.png': { body: btoa('png') },
      'GET /img/icons/rune-icons/passives/animal_armadillo.png': { status: 404 },
    });
    render(
      <>
        {Array.from({ length: 10 }, (_, index) => (
          <ItemPicture key={index} code={3140} size={56} />
        ))}
      </>,
    );
    // Spinners until the bytes are there.
    expect(document.querySelectorAll('[role="progressbar"]')).toHaveLength(40);
    await settle();

    const sent = services.requests.map((request) => [
      request.path,
      (request as { responseType?: string }).responseType,
    ]);
    expect(sent).toStrictEqual([
      ['/img/icons/rune-icons/vault_empty.png', 'bytes'],
      ['/img/icons/rune-icons/regen/bg_red.png', 'bytes'],
      ['/img/icons/rune-icons/types/object_jewel.png', 'bytes'],
      ['/img/icons/rune-icons/passives/animal_armadillo.png', 'bytes'],
    ]);
    const [base, colour, type, passive] = pictures();
    expect([base, colour, type].every((src) => src?.startsWith('blob:'))).toBe(true);
    // A picture that cannot be read is left to its own address.
    expect(passive).toBe(`${root}passives/animal_armadillo.png`);

    // Read once for the whole run: a new picture of the same parts shows at once.
    render(<ItemPicture code={3100} size={80} />);
    expect(pictures().slice(-3)).toStrictEqual([base, colour, type]);
    expect(services.requests).toHaveLength(4);
  });
});
