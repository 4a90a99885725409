import { afterEach, describe, expect, it } from 'vitest';
import { removeFakeBridge } from '../test/fakeBridge';
import { installFakeServices, type FakeReply } from '../test/fakeServices';
import { getJson, getJsonAuth, getText, HttpError, postJson, postJsonText } from './http';

afterEach(removeFakeBridge);

const root = 'http://127.0.0.1:2';
const url = `${root}/api/x`;
const html = '<html><body>Bad Gateway</body></html>';

const helpers = {
  getJson: () => getJson(url),
  getText: () => getText(url),
  postJson: () => postJson(url, { a: 1 }),
  postJsonText: () => postJsonText(url, { a: 1 }),
  getJsonAuth: () => getJsonAuth(url, 'tok'),
};
type Helper = keyof typeof helpers;

function serve(reply: FakeReply) {
  return installFakeServices({ 'GET /api/x': reply, 'POST /api/x': reply });
}

describe('unsuccessful replies', () => {
  it.each<[Helper, FakeReply, string, unknown]>([
    ['postJson', { status: 502, body: html }, 'HTTP 502', html],
    ['getJson', { status: 502, body: html }, `HTTP 502: Failed to fetch ${url}`, html],
    ['getText', { status: 404, body: 'missing' }, `HTTP 404: Failed to fetch ${url}`, 'missing'],
    ['postJsonText', { status: 400, body: { code: 'ACCOUNT_BANNED' } }, 'HTTP 400', { code: 'ACCOUNT_BANNED' }],
    ['postJson', { status: 409, body: '' }, 'HTTP 409', ''],
    ['getJsonAuth', { status: 401, body: { message: 'expired' } }, 'HTTP 401', { message: 'expired' }],
    ['getJson', { status: 199, body: '{}' }, `HTTP 199: Failed to fetch ${url}`, {}],
    ['getJson', { status: 300, body: '{}' }, `HTTP 300: Failed to fetch ${url}`, {}],
  ])('%s answered %o fails with "%s" carrying status and data', async (helper, reply, message, data) => {
    serve(reply);

    const error = await helpers[helper]().catch((e: unknown) => e);

    expect(error).toBeInstanceOf(HttpError);
    expect(error).toMatchObject({ message, status: reply.status, data });
  });
});

describe('successful replies', () => {
  it.each<[Helper, FakeReply, unknown]>([
    ['postJson', { status: 200, body: '' }, {}],
    ['getJsonAuth', { status: 204, body: '' }, {}],
    ['getJson', { status: 200, body: '' }, {}],
    ['getJson', { status: 299, body: '[1,"ä"]' }, [1, 'ä']],
    ['getJsonAuth', { status: 200, body: '1250' }, 1250],
    ['postJsonText', { status: 200, body: 'Registered.' }, 'Registered.'],
    ['getText', { status: 200, body: '' }, ''],
  ])('%s answered %o gives %o', async (helper, reply, value) => {
    serve(reply);

    await expect(helpers[helper]()).resolves.toStrictEqual(value);
  });

  it.each<Helper>(['getJson', 'postJson', 'getJsonAuth'])('%s fails on a body that is not JSON', async (helper) => {
    serve({ status: 200, body: html });

    await expect(helpers[helper]()).rejects.toThrow(url);
  });
});

describe('requests', () => {
  it('posts JSON with its content type and extra headers; the authorised GET sends the bearer', async () => {
    const { requests } = serve({ body: '{}' });

    await postJson(url, { email: 'a@b.c' }, { Authorization: 'Bearer t' });
    await getJsonAuth(url, 'tok');

    expect(requests.map(({ method, headers, body }) => ({ method, headers, body }))).toStrictEqual([
      {
        method: 'POST',
        headers: { 'Content-Type': 'application/json', Authorization: 'Bearer t' },
        body: '{"email":"a@b.c"}',
      },
      { method: 'GET', headers: { Authorization: 'Bearer tok' }, body: undefined },
    ]);
  });

  it('rejects with the framework text when no status came', async () => {
    installFakeServices({
      'GET /api/x': () => {
        throw 'Could not connect to 127.0.0.1:2: Connection refused';
      },
    });

    await expect(getJson(url)).rejects.toThrow(new Error('Could not connect to 127.0.0.1:2: Connection refused'));
  });
});
