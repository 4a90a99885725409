import { describe, expect, it } from 'vitest';
import { makeToken } from '../test/fakeServices';
import { decodeJwt } from './jwt';

// {"sub":"?>?~"} encodes to base64url with both "-" and "_" in it.
const urlSafeBody = 'eyJzdWIiOiI_Pj9-In0';

describe('decodeJwt', () => {
  it.each<[string, string, unknown]>([
    ['a token of three parts', makeToken({ username: 'Ragna', exp: 1700000000 }), { username: 'Ragna', exp: 17e8 }],
    ['base64url with - and _', `h.${urlSafeBody}.s`, { sub: '?>?~' }],
    ['missing padding', `h.${btoa('{"a":1}').replace(/=+$/, '')}.s`, { a: 1 }],
    ['padding kept', `h.${btoa('{"a":1}')}.s`, { a: 1 }],
    ['a username outside ASCII', makeToken({ username: 'Ærøskøbing-Ŝ' }), { username: 'Ærøskøbing-Ŝ' }],
  ])('reads %s', (_, token, claims) => {
    expect(decodeJwt(token)).toStrictEqual(claims);
  });

  it.each<[string, string]>([
    ['two parts', 'header.eyJhIjoxfQ'],
    ['four parts', 'a.eyJhIjoxfQ.c.d'],
    ['an empty text', ''],
    ['claims that are not an object', `h.${btoa('[1]')}.s`],
  ])('refuses %s with "Invalid JWT"', (_, token) => {
    expect(() => decodeJwt(token)).toThrow(new Error('Invalid JWT'));
  });

  it.each<[string, string]>([
    ['claims that are not JSON', `h.${btoa('not json')}.s`],
    ['claims that are not UTF-8', `h.${btoa('{"a":"\xff"}')}.s`],
  ])('refuses %s', (_, token) => {
    expect(() => decodeJwt(token)).toThrow();
  });
});
