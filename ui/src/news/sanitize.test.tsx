// @vitest-environment jsdom
// A real DOM: the sanitiser relies on parts of it that happy-dom does not follow.
import { fireEvent, render, waitFor } from '@testing-library/react';
import { afterEach, describe, expect, it } from 'vitest';
import { removeFakeBridge } from '../test/fakeBridge';
import { installFakeServices } from '../test/fakeServices';
import { forgetPictures } from '../community/remoteImages';
import { LINK_REL, REMOTE_SRC, sanitizeHtml } from './sanitize';
import { SanitizedHtml } from './SanitizedHtml';

declare global {
  interface Window {
    ran?: string[];
  }
}

afterEach(() => {
  removeFakeBridge();
  forgetPictures();
  delete window.ran;
});

// What a hostile news text tries: a script of its own and one from outside, a handler on a picture
// that fails to load, and links and a form that would run script.
const HOSTILE = `
  <p>Free gold!</p>
  <script>(window.ran ??= []).push('script')</script>
  <script src="http://127.0.0.1:2/evil.js"></script>
  <img src="x" onerror="(window.ran ??= []).push('onerror')">
  <a id="javascript-link" href="javascript:(window.ran ??= []).push('link')">Claim</a>
  <iframe src="http://127.0.0.1:2/frame.html"></iframe>
  <form action="javascript:(window.ran ??= []).push('form')"><button>Send</button></form>`;

describe('the sanitised HTML view', () => {
  it('keeps nothing of a hostile text that runs or loads', async () => {
    const fake = installFakeServices();
    const { container } = render(<SanitizedHtml dirtyHTML={HOSTILE} />);
    fireEvent.click(container.querySelector('#javascript-link')!);
    await new Promise((settle) => setTimeout(settle, 20));

    expect(container.textContent).toContain('Free gold!');
    expect(container.querySelectorAll('script, iframe')).toHaveLength(0);
    expect(container.innerHTML).not.toMatch(/onerror|javascript:/i);
    expect(window.ran).toBeUndefined();
    expect(fake.requests).toEqual([]);
    expect(fake.opened).toEqual([]);
  });

  it.each([
    ['a style element', '<style>.title-bar { display: none }</style><p>text</p>', 'style'],
    ['a style element inside SVG', '<svg><style>* { opacity: 0 }</style></svg><p>text</p>', 'style'],
    ['a linked style sheet', '<link rel="stylesheet" href="https://korvash.net/x.css"><p>text</p>', 'link'],
    ['a meta refresh', '<meta http-equiv="refresh" content="0;url=https://korvash.net"><p>text</p>', 'meta'],
    ['a base address', '<base href="https://korvash.net/"><p>text</p>', 'base'],
    ['a form and its field', '<form><input name="password"></form><p>text</p>', 'form, input'],
    ['a full-window link by style', '<a href="https://korvash.net" style="position:fixed;inset:0">x</a><p>text</p>', '[style]'],
    ['the launcher\'s own classes', '<div class="title-bar sidebar"><p>text</p></div>', '[class]'],
  ])('removes %s and keeps the text', (_, dirty, removed) => {
    const page = document.createElement('div');
    page.innerHTML = sanitizeHtml(dirty);

    expect(page.querySelectorAll(removed)).toHaveLength(0);
    expect(page.textContent).toContain('text');
  });

  it('opens every link target outside the launcher, with nothing passed along', () => {
    const html = sanitizeHtml(
      '<a href="https://korvash.net" target="_self" rel="opener">site</a>' +
        '<map><area href="https://korvash.net/map"></map><form action="https://korvash.net/f"></form><p>text</p>',
    );
    const page = document.createElement('div');
    page.innerHTML = html;
    for (const element of page.querySelectorAll('a, area, form')) {
      expect([element.tagName, element.getAttribute('target'), element.getAttribute('rel')]).toEqual([
        element.tagName,
        '_blank',
        LINK_REL,
      ]);
    }
    expect(page.querySelector('p')!.hasAttribute('target')).toBe(false);
  });

  it('hands a clicked link to the system browser instead of following it', async () => {
    const fake = installFakeServices();
    const link = '<p>Read <a href="https://korvash.net/notes"><b>the notes</b></a></p>';
    const { getByText } = render(<SanitizedHtml dirtyHTML={link} />);
    const click = new MouseEvent('click', { bubbles: true, cancelable: true });
    getByText('the notes').dispatchEvent(click);
    expect(click.defaultPrevented).toBe(true);
    await waitFor(() => expect(fake.opened).toEqual(['https://korvash.net/notes']));
  });

  it.each([
    { link: 'an SVG one', html: '<svg><a href="https://korvash.net/svg"><text>go</text></a></svg>' },
    {
      link: 'an SVG xlink one',
      html: '<svg><a xlink:href="https://korvash.net/svg"><text>go</text></a></svg>',
    },
  ])('hands $link to the system browser too', async ({ html }) => {
    const fake = installFakeServices();
    const { getByText } = render(<SanitizedHtml dirtyHTML={html} />);
    const click = new MouseEvent('click', { bubbles: true, cancelable: true });
    getByText('go').dispatchEvent(click);
    expect(click.defaultPrevented).toBe(true);
    await waitFor(() => expect(fake.opened).toEqual(['https://korvash.net/svg']));
  });

  it('shows the text’s pictures from bytes read through the framework', async () => {
    const fake = installFakeServices({ 'GET /img/forge.webp': { body: btoa('RIFF-webp') } });
    const picture = '<img src="http://127.0.0.1:2/img/forge.webp" alt="forge">';
    const { container } = render(<SanitizedHtml dirtyHTML={picture} />);
    await waitFor(() => expect(container.querySelector('img')!.getAttribute('src')).toMatch(/^blob:/));
    expect(fake.requests.map(({ path, method }) => `${method} ${path}`)).toEqual(['GET /img/forge.webp']);
  });

  it.each([
    { case: 'in capitals with spaces around', src: ' HTTPS://korvash.net/a.png ' },
    { case: 'with back slashes', src: 'https:\\\\korvash.net/a.png' },
    { case: 'with a tab inside the scheme', src: 'ht\ttps://korvash.net/a.png' },
    {
      case: 'beside a srcset',
      src: 'https://korvash.net/a.png',
      more: 'srcset="https://korvash.net/b.png 1x" sizes="50vw"',
    },
  ])('leaves a picture $case no address of its own to read', ({ src, more = '' }) => {
    const page = document.createElement('div');
    page.innerHTML = sanitizeHtml(`<img src="${src}" ${more}>`);
    const picture = page.querySelector('img')!;
    expect(picture.getAttributeNames()).toEqual([REMOTE_SRC]);
    expect(picture.getAttribute(REMOTE_SRC)).toBe('https://korvash.net/a.png');
  });
});
