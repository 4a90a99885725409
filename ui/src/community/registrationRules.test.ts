import { describe, expect, it } from 'vitest';
import { HttpError } from './http';
import {
  credentialsProblem,
  isAcceptablePassword,
  isCheckableUsername,
  passwordChecks,
  registrationFailure,
  usernameProblem,
  usernameStatus,
} from './registrationRules';

const WRONG_CHARACTERS = 'Username can only contain letters, numbers, hyphens, and underscores.';
const TAKEN = { status: 'Username is already taken', problem: 'This username is already taken.', checkable: true };

describe('usernames', () => {
  it.each<[string, boolean | null, { status: string | null; problem: string | null; checkable: boolean }]>([
    ['', null, { status: null, problem: 'Username must be 1-25 characters.', checkable: false }],
    ['Ragna_7-x', null, { status: null, problem: null, checkable: true }],
    ['Ragna_7-x', false, { status: 'Username is available!', problem: null, checkable: true }],
    ['Ragna', true, TAKEN],
    ['a'.repeat(25), null, { status: null, problem: null, checkable: true }],
    ['a'.repeat(26), null, { status: null, problem: 'Username must be 1-25 characters.', checkable: true }],
    ['Rag na', null, { status: 'Invalid characters', problem: WRONG_CHARACTERS, checkable: false }],
    ['Ragnä', null, { status: 'Invalid characters', problem: WRONG_CHARACTERS, checkable: false }],
    ['a.b', false, { status: 'Invalid characters', problem: WRONG_CHARACTERS, checkable: false }],
  ])('%o with taken %o', (username, taken, expected) => {
    expect(usernameStatus(username, false, taken)?.text ?? null).toBe(expected.status);
    expect(usernameProblem(username, taken)).toBe(expected.problem);
    expect(isCheckableUsername(username)).toBe(expected.checkable);
  });

  it('shows "Checking..." while a check runs, whatever an earlier answer said', () => {
    expect(usernameStatus('Ragna', true, false)?.text).toBe('Checking...');
    expect(usernameStatus('Rag na', true, null)?.text).toBe('Invalid characters');
  });
});

describe('passwords', () => {
  it.each<[string, boolean[], boolean]>([
    ['abcdefg1', [true, false, true, false], false],
    ['Abcdefg1', [true, true, true, false], false],
    ['Abcdefg1!', [true, true, true, true], true],
    ['Ab1!', [false, true, true, true], false],
    ['Abcdefgh!', [true, true, false, true], false],
    ['abcdefg1 ', [true, false, true, true], false],
    ['ABCDEFG1ü', [true, true, true, true], true],
    ['Ab1😀😀😀', [false, true, true, true], false],
  ])('%o meets %o', (password, met, acceptable) => {
    const checks = passwordChecks(password);
    expect(checks.map((check) => check.label)).toStrictEqual([
      'At least 8 characters',
      'One uppercase letter',
      'One number',
      'One special character',
    ]);
    expect(checks.map((check) => check.met)).toStrictEqual(met);
    expect(isAcceptablePassword(password)).toBe(acceptable);
  });

  it.each<[string, string, string, string | null]>([
    ['', 'Abcdefg1!', 'Abcdefg1!', 'Please enter your email address.'],
    ['r@x.test', 'Abcdefg1', 'Abcdefg1', 'Password does not meet the requirements.'],
    ['r@x.test', 'Abcdefg1!', 'Abcdefg1?', 'Passwords do not match.'],
    ['r@x.test', 'Abcdefg1!', 'Abcdefg1!', null],
  ])('credentials %o / %o / %o give %o', (email, password, confirmation, problem) => {
    expect(credentialsProblem(email, password, confirmation)).toBe(problem);
  });
});

describe('registrationFailure', () => {
  it.each<[unknown, string]>([
    [new HttpError('HTTP 409', 409, 'taken'), 'Username or email is already taken.'],
    [new HttpError('HTTP 400', 400, { code: 'WEAK_PASSWORD' }), 'Registration failed. Please try again.'],
    [new Error('Connection refused'), 'Registration failed. Please try again.'],
  ])('%o shows %o', (error, text) => {
    expect(registrationFailure(error)).toBe(text);
  });
});
