import { render, screen, waitFor } from '@testing-library/react';
import { afterEach, describe, expect, it } from 'vitest';
import { removeFakeBridge } from '../test/fakeBridge';
import { installFakeServices, type Route } from '../test/fakeServices';
import { RemoteImage } from './RemoteImage';
import { cachedPicture, forgetPictures, loadPicture, pictureType } from './remoteImages';

afterEach(() => {
  removeFakeBridge();
  forgetPictures();
});

const ROOT = 'http://127.0.0.1:2';
const PICTURE_BYTES = { body: btoa('\x89PNG picture') };

// A route that answers only when `release` is called, to see what shows meanwhile.
function heldRoute(reply = PICTURE_BYTES) {
  let release = () => {};
  const route: Route = () => new Promise((done) => (release = () => done(reply)));
  return { route, release: () => release() };
}

const sources = () => [...document.querySelectorAll('img')].map((image) => image.getAttribute('src'));

describe('the remote image', () => {
  it.each([
    ['/img/a.jpg', 'image/jpeg'],
    ['/img/a.JPEG', 'image/jpeg'],
    ['/img/a.webp?size=2', 'image/webp'],
    ['/img/a.gif', 'image/gif'],
    ['/img/a.svg', 'image/svg+xml'],
    ['/img/a.png', 'image/png'],
    ['/img.d/picture', 'image/png'],
  ])('reads %s as %s', (path, type) => {
    expect(pictureType(ROOT + path)).toBe(type);
  });

  it('reads a picture that ten views ask for once, as bytes, and shows it from a blob address', async () => {
    const held = heldRoute();
    const fake = installFakeServices({ 'GET /img/forge.webp': held.route });
    render(
      <>
        {Array.from({ length: 10 }, (_, index) => (
          <RemoteImage key={index} cachedSrc={`${ROOT}/img/forge.webp`} alt="forge" />
        ))}
      </>,
    );
    expect(screen.getAllByRole('progressbar')).toHaveLength(10);
    await waitFor(() => expect(fake.requests).toHaveLength(1));
    held.release();

    await waitFor(() => expect(sources()).toHaveLength(10));
    expect(new Set(sources()).size).toBe(1);
    expect(sources()[0]).toMatch(/^blob:/);
    const asked = fake.requests.map((request) => [request.path, (request as { responseType?: string }).responseType]);
    expect(asked).toEqual([['/img/forge.webp', 'bytes']]);

    // Known for the rest of the run: a new view shows it at once.
    render(<RemoteImage cachedSrc={`${ROOT}/img/forge.webp`} alt="again" />);
    expect(screen.getByAltText('again').getAttribute('src')).toBe(sources()[0]);
    expect(fake.requests).toHaveLength(1);
  });

  it.each([
    ['an unsuccessful status', { status: 404, body: '' } as Route],
    [
      'a failed transfer',
      () => {
        throw 'The address is outside the scope.';
      },
    ],
  ])('after %s shows the picture by its own address and tries again next time', async (_, route) => {
    const fake = installFakeServices({ 'GET /img/gone.png': route as Route });
    const { unmount } = render(<RemoteImage cachedSrc={`${ROOT}/img/gone.png`} />);
    await waitFor(() => expect(sources()).toEqual([`${ROOT}/img/gone.png`]));
    unmount();
    render(<RemoteImage cachedSrc={`${ROOT}/img/gone.png`} />);
    await waitFor(() => expect(fake.requests).toHaveLength(2));
  });

  it('shows the fallback without an address, and drops an answer for an address no longer shown', async () => {
    const held = heldRoute();
    installFakeServices({ 'GET /img/old.png': held.route, 'GET /img/new.png': PICTURE_BYTES });
    const { rerender } = render(<RemoteImage cachedSrc={null} fallbackSrc="/assets/banner.svg" />);
    expect(sources()).toEqual(['/assets/banner.svg']);

    rerender(<RemoteImage cachedSrc={`${ROOT}/img/old.png`} />);
    rerender(<RemoteImage cachedSrc={`${ROOT}/img/new.png`} />);
    await waitFor(() => expect(sources()).toHaveLength(1));
    const shown = sources()[0];
    held.release();
    await new Promise((settle) => setTimeout(settle, 20));
    expect(sources()).toEqual([shown]);
  });

  it('holds the pictures within the budget, dropping the least recently shown first and reading it again', async () => {
    const twelveBytes = { body: btoa('twelve bytes') };
    const fake = installFakeServices({ 'GET /a.png': twelveBytes, 'GET /b.png': twelveBytes, 'GET /c.png': twelveBytes });
    forgetPictures(30);
    const url = (name: string) => `${ROOT}/${name}.png`;

    await loadPicture(url('a'));
    await loadPicture(url('b'));
    cachedPicture(url('a'));
    await loadPicture(url('c'));

    expect(['a', 'b', 'c'].map((name) => cachedPicture(url(name)) !== undefined)).toEqual([true, false, true]);
    await loadPicture(url('b'));
    expect(fake.requests.map((request) => request.path)).toEqual(['/a.png', '/b.png', '/c.png', '/b.png']);
  });
});
