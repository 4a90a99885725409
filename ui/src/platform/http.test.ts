import { afterEach, describe, expect, it } from 'vitest';
import { installFakeBridge, removeFakeBridge } from '../test/fakeBridge';
import { fetchBytes, fetchText } from './http';

afterEach(removeFakeBridge);

describe('framework fetch', () => {
  it('sends the request with its response type and answers the text', async () => {
    const reply = { status: 201, headers: { 'content-type': 'text/plain' }, body: 'Grüße' };
    const { bridge } = installFakeBridge(async () => reply);
    const request = { method: 'POST' as const, url: 'https://x.test/a', headers: { A: 'b' }, body: '{}' };

    await expect(fetchText(request)).resolves.toStrictEqual(reply);
    expect(bridge.invoke).toHaveBeenCalledExactlyOnceWith('framework:http|fetch', { ...request, responseType: 'text' });
  });

  it('decodes the bytes from Base64, high bytes included', async () => {
    const { bridge } = installFakeBridge(async () => ({ status: 200, headers: {}, body: 'AP+AEw==' }));

    const response = await fetchBytes({ method: 'GET', url: 'https://x.test/p.png' });

    expect([...response.body]).toStrictEqual([0x00, 0xff, 0x80, 0x13]);
    expect(bridge.invoke.mock.calls[0]?.[1]).toMatchObject({ responseType: 'bytes' });
  });

  it('rejects with an Error carrying the framework text when the transfer fails before any status', async () => {
    const text = 'https://elsewhere.test/ is outside the allowed addresses';
    installFakeBridge(() => Promise.reject(text));

    await expect(fetchText({ method: 'GET', url: 'https://elsewhere.test/' })).rejects.toThrow(new Error(text));
  });
});
