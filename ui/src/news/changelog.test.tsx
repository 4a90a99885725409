import { screen } from '@testing-library/react';
import { afterEach, describe, expect, it } from 'vitest';
import { removeFakeBridge, testSettings } from '../test/fakeBridge';
import { installFakeServices, type Route } from '../test/fakeServices';
import { renderAt } from '../test/renderPage';
import { isHtml, readChangelog } from './changelog';
import { ChangelogPage } from './ChangelogPage';

afterEach(removeFakeBridge);

const DIST = testSettings.distributionUrl;
const OWN = `GET ${DIST}/lr1/x86_64/latest/change_log.txt`;
const GENERAL = `GET ${DIST}/lr1/x86_64/change_log.txt`;
const ERROR_PAGE = '\n<!DOCTYPE html><html><body>502 Bad Gateway</body></html>';

describe('the changelog', () => {
  it.each([
    ['<!DOCTYPE html>', true],
    ['  \n\t<html lang="en">', true],
    ['<HTML>', true],
    ['<Html>', false],
    ['Version 1.0.3\n<b>bold</b>', false],
    ['', false],
  ])('%j is an HTML page: %s', (text, html) => {
    expect(isHtml(text)).toBe(html);
  });

  it.each<[string, Record<string, Route>, string]>([
    ['its own text', { [OWN]: { body: 'Own 1.0.3' }, [GENERAL]: { body: 'General' } }, 'Own 1.0.3'],
    ['an HTML page in place of its own', { [OWN]: { body: ERROR_PAGE }, [GENERAL]: { body: 'General' } }, 'General'],
    ['no text of its own', { [GENERAL]: { body: 'General' } }, 'General'],
    [
      'a failed transfer of its own',
      {
        [OWN]: () => {
          throw 'connection refused';
        },
        [GENERAL]: { body: 'General' },
      },
      'General',
    ],
  ])('with %s reads %j', async (_, routes, text) => {
    installFakeServices(routes);
    await expect(readChangelog('stable')).resolves.toBe(text);
  });

  it.each<[string, Record<string, Route>, string]>([
    ['both are HTML pages', { [OWN]: { body: ERROR_PAGE }, [GENERAL]: { body: '<html>' } }, 'Changelog not available'],
    [
      'the general one fails',
      { [OWN]: { status: 404 }, [GENERAL]: { status: 500 } },
      `HTTP 500: Failed to fetch ${DIST}/lr1/x86_64/change_log.txt`,
    ],
  ])('fails when %s', async (_, routes, message) => {
    installFakeServices(routes);
    await expect(readChangelog('stable')).rejects.toThrow(message);
  });

  it('shows an unknown channel’s page as the stable edition’s, its text as it stands', async () => {
    const fake = installFakeServices({ [OWN]: { body: 'Version 1.0.3\n  - forge   lights' } });
    renderAt('/changelog/beta', '/changelog/:channel', <ChangelogPage />);
    expect(screen.getByText('Loading changelog...')).toBeTruthy();
    expect((await screen.findByText(/forge/)).textContent).toBe('Version 1.0.3\n  - forge   lights');
    expect(screen.getByText('Community Edition').className).toContain('news-badge--channel');
    expect(fake.requests.map((request) => request.url)).toEqual([`${DIST}/lr1/x86_64/latest/change_log.txt`]);
  });

  it('says why it could not be loaded', async () => {
    installFakeServices({
      [`GET ${DIST}/lr1/x86_64/beta/change_log.txt`]: { body: ERROR_PAGE },
      [GENERAL]: { body: ERROR_PAGE },
    });
    renderAt('/changelog/nightly', '/changelog/:channel', <ChangelogPage />);
    expect(await screen.findByText('Failed to load changelog: Changelog not available')).toBeTruthy();
    expect(screen.getByText('Beta Test Client')).toBeTruthy();
  });
});
